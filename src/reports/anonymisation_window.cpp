/*
 * Lists the former holders inactive for more than the years in the spin box and anonymises them
 * all on request. composeQuery passes those years and the session's current day to
 * composeFormerHoldersQuery. anonimizarTodos confirms, hands the rows already listed to runAll and
 * then queries again, so the holders just anonymised drop out of the listing. While a run lasts,
 * setBusy disables the buttons and the years box, and m_running makes reject ignore any attempt to
 * close the window.
 */
#include "reports/anonymisation_window.h"

#include "layouts/listing_layout.h"
#include "reports/anonymisation.h"
#include "reports/sql_text.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

const QString kTitle = u"ANONIMIZAÇÃO DE EX-TITULARES (LGPD)"_s;

QString yearsText(int years)
{
    // Singular only for exactly one: 1 gives "1 ANO" and 5 gives "5 ANOS"; the confirmation
    // lower-cases it to "5 anos".
    return QString::number(years) + (years == 1 ? u" ANO"_s : u" ANOS"_s);
}

} // namespace

AnonymisationWindow::AnonymisationWindow(Session& session, QWidget* parent)
    : ReportWindow(session, kTitle, parent)
{
    m_years = new QSpinBox(this);
    // With at least 1 year, the cut-off day always falls at least a year before today.
    m_years->setRange(1, 99);
    m_years->setValue(kDefaultInactiveYears);
    m_years->setSuffix(u" anos"_s);
    addFilterWidget(u"INATIVOS HÁ MAIS DE"_s, m_years);
    auto* rule
        = new QLabel(u"Titulares inativos, sem parcelas em aberto no carnê atual nem em carnês pendentes, "
                     u"sem pagamento, vencimento, adesão ou histórico no período."_s,
            this);
    rule->setWordWrap(true);
    rule->setMinimumWidth(560); // two lines beside the years, not five
    addFilterWidget(QString(), rule);
    // A listing made for another number of years must not be the one anonymised.
    connect(m_years, &QSpinBox::valueChanged, this, [this] { clearListing(); });
    setGridColumns({
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"cidade"_s, u"Cidade"_s, CellFormat::text(), std::nullopt, 160, {}, sample::city() },
        { u"datacontrato"_s, u"Contrato"_s, CellFormat::date() },
        { u"UltimaAtividade"_s, u"Última Atividade"_s, CellFormat::date() },
    });
    m_progress = new QProgressBar(this);
    m_progress->setMinimumWidth(160);
    m_progress->hide();
    addBottomWidget(m_progress);
    m_anonimizar = makeButton(u"&ANONIMIZAR TODOS"_s, this);
    addBottomWidget(m_anonimizar);
    connect(m_anonimizar, &QPushButton::clicked, this, &AnonymisationWindow::anonimizarTodos);
}

void AnonymisationWindow::composeQuery(SqlText& sql) const
{
    // This is the same rule that anonymiseHolder checks again for each holder, here without
    // onlyId, so every qualifying holder is listed in code order.
    composeFormerHoldersQuery(sql, session().clock().today(), m_years->value());
}

QString AnonymisationWindow::printTitle() const
{
    // With the default of 5 this gives "EX-TITULARES INATIVOS HÁ MAIS DE 5 ANOS - LGPD".
    return u"EX-TITULARES INATIVOS HÁ MAIS DE "_s + yearsText(m_years->value()) + u" - LGPD"_s;
}

ReportLayout AnonymisationWindow::printLayout() const
{
    ReportLayout layout = listingLayout(QPageLayout::Portrait);
    layout.documentName = u"ExTitulares"_s;
    const std::vector<ListColumn> columns = {
        { u"CÓD."_s, u"id"_s, 12, Qt::AlignRight },
        { u"TITULAR"_s, u"titular"_s, 76 },
        { u"CIDADE"_s, u"cidade"_s, 46 },
        { u"CONTRATO"_s, u"datacontrato"_s, 20, Qt::AlignHCenter },
        { u"ÚLTIMA ATIVIDADE"_s, u"UltimaAtividade"_s, 34, Qt::AlignHCenter },
    };
    addListingPageHeader(layout, kTitle);
    addColumnCaptions(layout, BandKind::ColumnHeader, columns);
    addDetailLine(layout, columns, 4.5, 8.0);
    addListingPageFooter(layout);
    return layout;
}

void AnonymisationWindow::reject()
{
    // The run finishes what it started; closing midway would hide how far it went.
    if (!m_running)
        ReportWindow::reject();
}

void AnonymisationWindow::anonimizarTodos()
{
    if (!batchMayRun(
            u"É preciso clicar no botão \"Consultar\" para listar os ex-titulares antes da anonimização."_s))
        return;
    // The run works on the rows of the listing as shown, not on a fresh query; each holder is
    // checked again inside anonymiseHolder before anything is written.
    const ResultSet rows = model()->result();
    if (rows.isEmpty()) {
        session().dialogs().warning(u"Atenção"_s, u"Nenhum ex-titular a anonimizar."_s);
        return;
    }
    const int years = m_years->value();
    const QString count = QString::number(rows.rowCount());
    if (!session().dialogs().question(u"Confirmação"_s,
            u"Serão anonimizados os dados pessoais de \""_s + count
                + u"\" ex-titulares inativos há mais de "_s + yearsText(years).toLower()
                + u": nome, CPF, RG, endereço, telefones e datas de nascimento do titular, nomes, CPFs e "
                  u"datas de nascimento dos dependentes e os textos dos históricos. Valores e datas de "
                  u"parcelas, pagamentos e caixa são mantidos. Essa ação não poderá ser desfeita. Deseja "
                  u"continuar?\r\r"_s))
        return;
    const Run run = runAll(rows, years);
    // Logged whether the run finished or stopped on an error: done against the number listed, for
    // example 3 of 10 when the fourth holder failed.
    session().GravaLog(anonymisationRunLogText(run.done, rows.rowCount(), years));
    if (!run.failure.isEmpty()) {
        session().dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao anonimizar o titular. Procedimento cancelado. Erro: "_s + run.failure
                + u".\r\rTitulares anonimizados antes do erro: "_s + QString::number(run.done) + u" de "_s
                + count + u"."_s);
    } else {
        QString text
            = u"Ex-titulares anonimizados: "_s + QString::number(run.done) + u" de "_s + count + u"."_s;
        // Holders counted in kept no longer qualified when their turn came and were left
        // untouched.
        if (run.kept > 0)
            text += u"\rDeixaram de atender aos critérios e foram mantidos: "_s + QString::number(run.kept)
                + u"."_s;
        session().dialogs().information(u"Informação"_s, text);
    }
    // Querying again drops the anonymised holders, whose new name excludes them from the query,
    // and shows those kept or left over after an error.
    Consulta();
}

AnonymisationWindow::Run AnonymisationWindow::runAll(const ResultSet& rows, int years)
{
    setBusy(true);
    m_progress->setRange(0, rows.rowCount());
    m_progress->setValue(0);
    m_progress->show();
    Run run;
    // Read once, so every holder in one run is checked against the same day, even if the run
    // passes midnight.
    const QDate today = session().clock().today();
    for (int row = 0; row < rows.rowCount(); ++row) {
        try {
            // Each call commits its own transaction, so an error later in the run leaves the
            // holders already counted in done anonymised.
            if (anonymiseHolder(session(), rows.integer(row, u"id"), today, years))
                ++run.done;
            else
                ++run.kept;
        } catch (const DbError& e) {
            // Only a DbError stops the run; the holder it happened on is counted neither in done
            // nor in kept.
            run.failure = e.message();
            break;
        }
        m_progress->setValue(row + 1);
        // Keeps the window painting between holders.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_progress->hide();
    setBusy(false);
    return run;
}

void AnonymisationWindow::setBusy(bool busy)
{
    // reject reads m_running. The years box is disabled too, since changing it would clear the
    // listing being worked through.
    m_running = busy;
    for (QWidget* w : std::initializer_list<QWidget*> {
             consultarButton(), imprimirButton(), exportarButton(), sairButton(), m_anonimizar, m_years })
        w->setEnabled(!busy);
}

} // namespace zova
