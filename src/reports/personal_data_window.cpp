/*
 * Dialog that finds one holder of any status and hands over their personal data. localizar fills
 * the grid through findHolders. relatorio and arquivo both take the grid's current holder, reload
 * everything with loadPersonalData, and then present a report or write a ZIP. Each writes an
 * activity-log line that names the holder by code only: the report logs before presenting, the
 * archive only after the file was written. The file chooser is a replaceable function defaulting
 * to chooseZip.
 */
#include "reports/personal_data_window.h"

#include "layouts/report_document.h"
#include "reports/personal_data.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"
#include "ui/window_keys.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// Used both as the window caption and as the title band text.
const QString kTitle = u"DADOS DO TITULAR (LGPD)"_s;

// Suggests the name inside the home directory, and returns an empty string when the operator
// cancels.
QString chooseZip(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, u"Salvar os dados do titular"_s,
        QDir::home().filePath(suggestedName), u"Arquivo compactado (*.zip)"_s);
}

} // namespace

// Without a parent, the dialog belongs to the session's main window.
PersonalDataWindow::PersonalDataWindow(Session& session, qint64 holderId, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_chooseFile(chooseZip)
{
    setWindowTitle(session.caption(kTitle));
    QVBoxLayout* body = addTitledBody(*this, kTitle);
    auto* group = new QGroupBox(u"LOCALIZAR TITULAR"_s, this);
    m_search = upperEdit(80, group);
    reserveWidth(m_search, { sample::name() });
    m_localizar = makeButton(u"&LOCALIZAR"_s, group);
    auto* find = new QGridLayout(group);
    find->addWidget(captionLabel(u"CÓDIGO, CPF OU NOME (ATIVOS E INATIVOS)"_s, group), 0, 0);
    find->addWidget(m_search, 1, 0);
    find->addWidget(m_localizar, 1, 1);
    find->setColumnStretch(0, 1);
    body->addWidget(group);

    // Shows five of the six columns findHolders selects; uf is left out.
    m_model = new ResultTableModel(
        {
            { u"id"_s, u"Cód."_s, CellFormat::integer(), std::nullopt, 60 },
            { u"titular"_s, u"Titular"_s, CellFormat::text(), std::nullopt, 300, {}, sample::name() },
            { u"cpf"_s, u"CPF"_s, CellFormat::text(), std::nullopt, 0, {}, u"000.000.000-00"_s },
            { u"status"_s, u"Status"_s, CellFormat::text(), std::nullopt, 0, {}, u"INATIVO"_s },
            { .field = u"cidade"_s, .title = u"Cidade"_s, .sample = sample::city(), .stretch = true },
        },
        this);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    m_grid->setMinimumHeight(220);
    body->addWidget(m_grid, 1);
    auto* note = new QLabel(u"O relatório e o arquivo reúnem tudo o que o sistema guarda sobre o titular "
                            u"escolhido e seus dependentes: cadastro, dependentes, históricos, carnês, "
                            u"pagamentos, adesões e registros do log de atividades."_s,
        this);
    note->setWordWrap(true);
    body->addWidget(note);

    m_relatorio = makeButton(u"&RELATÓRIO (PDF)"_s, this);
    m_arquivo = makeButton(u"&ARQUIVO (ZIP)"_s, this);
    m_sair = makeButton(u"&SAIR"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_relatorio);
    buttons->addWidget(m_arquivo);
    buttons->addWidget(m_sair);
    body->addLayout(buttons);
    keepAtLeast(*this, QSize(760, 520));

    EnterAsTab* enter = EnterAsTab::install(this);
    // Enter in the search field searches instead of moving on, and returning true marks it
    // handled.
    enter->setEnterAction(m_search, [this] {
        localizar();
        return true;
    });
    bindEscape(this, [this] { reject(); });
    connect(m_localizar, &QPushButton::clicked, this, &PersonalDataWindow::localizar);
    connect(m_relatorio, &QPushButton::clicked, this, &PersonalDataWindow::relatorio);
    connect(m_arquivo, &QPushButton::clicked, this, &PersonalDataWindow::arquivo);
    connect(m_sair, &QPushButton::clicked, this, &PersonalDataWindow::reject);
    // A holder chosen elsewhere is typed into the search as its code and found at once; 0 or less
    // skips this.
    if (holderId > 0) {
        m_search->setText(QString::number(holderId));
        localizar();
    }
}

PersonalDataWindow::~PersonalDataWindow() = default;

// Blank text only warns and returns false without querying. A search that finds nobody still
// returns true.
bool PersonalDataWindow::localizar()
{
    if (m_search->text().trimmed().isEmpty()) {
        m_session.dialogs().warning(u"Atenção"_s, u"Informe o código, o CPF ou parte do nome do titular."_s);
        m_search->setFocus();
        return false;
    }
    try {
        m_model->setResult(findHolders(m_session.db(), m_search->text()));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    // Makes the first holder current, so the report and archive buttons work without a click.
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->setFocus();
    } else {
        m_session.dialogs().warning(u"Atenção"_s, u"Nenhum titular encontrado."_s);
        m_search->setFocus();
    }
    return true;
}

// Callers only check for 0, because the warning is already shown here.
qint64 PersonalDataWindow::chosenHolder()
{
    const qint64 id = currentInteger(*m_grid, *m_model, u"id");
    if (id == 0)
        m_session.dialogs().warning(u"Atenção"_s, u"Localize e selecione o titular na lista."_s);
    return id;
}

// Also catches a DbError from any of loadPersonalData's queries. Either failure is shown here
// before returning nothing.
std::optional<PersonalData> PersonalDataWindow::load(qint64 id)
{
    try {
        PersonalData found = loadPersonalData(m_session.db(), id);
        if (!found.holder.isEmpty())
            return found;
        // Deleted on another workstation since it was found.
        m_session.dialogs().warning(u"Atenção"_s, u"Titular não encontrado."_s);
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
    return std::nullopt;
}

// The data is reloaded on every click, so the report shows the current rows. The log line is
// written before the report is presented, whatever the operator does with it.
void PersonalDataWindow::relatorio()
{
    const qint64 id = chosenHolder();
    if (id == 0)
        return;
    const std::optional<PersonalData> found = load(id);
    if (!found)
        return;
    m_session.GravaLog(reportLogText(id));
    const ReportDocument document = personalDataReport(*found, windowTitle(), m_session.clock().now());
    m_output.get(m_session.dialogs()).present(document, this);
}

// The file is chosen before loading, so a cancelled choice runs no queries. The log line and the
// confirmation come only after writePersonalDataZip returned no failure.
void PersonalDataWindow::arquivo()
{
    const qint64 id = chosenHolder();
    if (id == 0)
        return;
    const QString path = m_chooseFile(this, personalDataFileName(id));
    if (path.isEmpty())
        return;
    const std::optional<PersonalData> found = load(id);
    if (!found)
        return;
    const QString failure = writePersonalDataZip(*found, m_session.clock().now(), path);
    if (!failure.isEmpty()) {
        m_session.dialogs().error(u"Erro"_s,
            u"Ocorreu um erro ao gravar o arquivo dos dados do titular. Procedimento cancelado. Erro: "_s
                + failure + u"."_s);
        return;
    }
    m_session.GravaLog(exportLogText(id));
    m_session.dialogs().information(
        u"Informação"_s, u"Arquivo gravado com os dados do titular:\r"_s + QDir::toNativeSeparators(path));
}

} // namespace zova
