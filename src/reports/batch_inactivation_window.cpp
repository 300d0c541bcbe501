/*
 * Lists the active holders overdue beyond the days set in the parameters and inactivates them all
 * on request. readDays reads the days on construction and activation, and prepareQuery reads them
 * again before each query. They feed the caption, the red heading and composeDefaultersQuery, and
 * the print title repeats the heading. inativarTodos confirms, runs runBatch over the listed rows,
 * then calls the closeProgram hook and closes the window even after an error. m_running keeps
 * reject from closing the window midway.
 */
#include "reports/batch_inactivation_window.h"

#include "layouts/paid_layouts.h"
#include "reports/batch_inactivation.h"
#include "reports/sql_text.h"
#include "ui/field_helpers.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

QString captionFor(int days)
{
    return u"INATIVAÇÃO DE TITULARES COM PENDÊNCIAS ACIMA DE "_s + QString::number(days) + u" DIAS"_s;
}

QString headingFor(int days)
{
    // The days are padded to three digits: 30 gives "030" and 120 stays "120"; longer numbers are
    // not cut.
    return u"INATIVAÇÃO DE CLIENTES COM PENDÊNCIAS ACIMA DE "_s
        + QString::number(days).rightJustified(3, u'0') + u" DIAS"_s;
}

// Tooltip for the unit value and days-late columns, which describe the oldest overdue installment,
// not all those counted in Parcelas.
const QString kOldest = u"Da parcela em aberto mais antiga entre as que passaram do prazo"_s;

} // namespace

BatchInactivationWindow::BatchInactivationWindow(
    Session& session, BatchInactivationHooks hooks, QWidget* parent)
    : ReportWindow(session, captionFor(0), parent)
    , m_hooks(std::move(hooks))
{
    m_heading = new QLabel(this);
    setLabelStyle(m_heading, kRed, 11, true);
    addFilterWidget(QString(), m_heading);
    setGridColumns({
        { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
        { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
        { u"Parcelas"_s, u"Parcelas Pendentes"_s, CellFormat::integer(), std::nullopt, 130 },
        { u"valor_parcela_boleto"_s, u"Valor Unitário"_s, CellFormat::currency(MoneyFormat::Plain),
            std::nullopt, 110, kOldest },
        { u"TotalVencido"_s, u"Total Pendente"_s, CellFormat::currency(MoneyFormat::Plain), std::nullopt,
            110 },
        { u"Dias"_s, u"Dias em Pendência"_s, CellFormat::integer(), std::nullopt, 130, kOldest },
    });
    setMoneyTotal(u"TOTAL PENDENTE"_s, u"TotalVencido"_s);
    m_progress = new QProgressBar(this);
    m_progress->setMinimumWidth(160);
    m_progress->hide();
    addBottomWidget(m_progress);
    m_inativar = makeButton(u"IN&IATIVAR TODOS"_s, this);
    addBottomWidget(m_inativar);
    connect(m_inativar, &QPushButton::clicked, this, &BatchInactivationWindow::inativarTodos);
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Without a holderChosen hook, clicks do nothing; the id is taken from the model's result
        // at the clicked row.
        if (m_hooks.holderChosen && index.isValid())
            m_hooks.holderChosen(model()->result().integer(index.row(), u"id"));
    });
    readDays();
}

void BatchInactivationWindow::readDays()
{
    try {
        m_days = inactivationDays(session().db());
    } catch (const DbError&) {
        // Read again before each query, which reports the failure.
        return;
    }
    setReportTitle(captionFor(m_days));
    m_heading->setText(headingFor(m_days));
}

void BatchInactivationWindow::FormActivate()
{
    readDays();
    ReportWindow::FormActivate();
}

bool BatchInactivationWindow::prepareQuery()
{
    try {
        // Read again so that a parameter changed since activation is used; on failure the error is
        // shown and false is returned.
        m_days = inactivationDays(session().db());
    } catch (const DbError& e) {
        session().dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    // Only the heading follows the new value here; the window title changes only in readDays.
    m_heading->setText(headingFor(m_days));
    return true;
}

void BatchInactivationWindow::composeQuery(SqlText& sql) const
{
    composeDefaultersQuery(sql, session().clock().today(), m_days);
}

QString BatchInactivationWindow::printTitle() const
{
    // Built from the heading, so the print shows the days that the last prepareQuery read.
    return u"RELATÓRIO PARA "_s + m_heading->text();
}

ReportLayout BatchInactivationWindow::printLayout() const
{
    return inactivationLayout();
}

bool BatchInactivationWindow::fillPrint(ReportLayout& layout, const ResultSet&) const
{
    // The count and the total are copied from the labels the window shows, with the count
    // upper-cased.
    layout.setText(u"count", countLabel()->text().toUpper());
    layout.setText(u"totalLine", u"TOTAL PENDENTE: "_s + totalLabel()->text());
    return true;
}

void BatchInactivationWindow::reject()
{
    // The batch finishes what it started; closing midway would hide how far it went.
    if (!m_running)
        ReportWindow::reject();
}

void BatchInactivationWindow::inativarTodos()
{
    if (!batchMayRun(
            u"É preciso clicar no botão \"Consultar\" para listar as pendências antes da inativação."_s))
        return;
    const ResultSet rows = model()->result();
    // An empty listing returns without any message.
    if (rows.isEmpty())
        return;
    const QString count = QString::number(rows.rowCount());
    if (!session().dialogs().question(u"Confirmação"_s,
            u"Será feita a inativação em lote de \""_s + count
                + u"\" Titulares. Essa ação não poderá ser revertida da mesma forma, sendo necessário entrar "
                  u"em "
                  u"cada Titular para sua reativação. Recomenda-se clicar em \"Imprimir\" para ter acesso "
                  u"posterior "
                  u"aos desativados para uma eventual reversão. Deseja continuar?\r\r"_s))
        return;
    // done counts only the holders actually set to INATIVO; those another workstation changed
    // first are skipped without being counted.
    const auto [done, failure] = runBatch(rows);
    if (!failure.isEmpty()) {
        session().dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao fazer inativação do titular. Procedimento cancelado. Erro: "_s + failure
                + u".\r\rTitulares inativados antes do erro: "_s + QString::number(done) + u" de "_s + count
                + u"."_s);
    }
    // Shown after every confirmed run, with or without an error, and followed by the close hook
    // and accept.
    session().dialogs().warning(u"Atenção"_s,
        u"O sistema será fechado para que as mudanças sejam atualizadas. Após o fechamento reabra o sistema "
        u"para "
        u"continuar utilizando.\r\r"_s);
    if (m_hooks.closeProgram)
        m_hooks.closeProgram();
    accept();
}

std::pair<int, QString> BatchInactivationWindow::runBatch(const ResultSet& rows)
{
    m_running = true;
    // The same five buttons are enabled again after the loop, including when a DbError stops it.
    for (QWidget* w : std::initializer_list<QWidget*> {
             consultarButton(), imprimirButton(), exportarButton(), sairButton(), m_inativar })
        w->setEnabled(false);
    m_progress->setRange(0, rows.rowCount());
    m_progress->setValue(0);
    m_progress->show();
    int done = 0;
    QString failure;
    for (int row = 0; row < rows.rowCount(); ++row) {
        try {
            // Each holder commits in its own transaction, so those inactivated before an error
            // stay inactive.
            if (inactivateHolder(session(), rows.integer(row, u"id"), rows.text(row, u"titular")))
                ++done;
        } catch (const DbError& e) {
            // The loop stops at the first DbError; its message is returned together with the count
            // reached so far.
            failure = e.message();
            break;
        }
        m_progress->setValue(row + 1);
        // Keeps the window painting between holders.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_progress->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {
             consultarButton(), imprimirButton(), exportarButton(), sairButton(), m_inativar })
        w->setEnabled(true);
    m_running = false;
    return { done, failure };
}

} // namespace zova
