// The holder's documents: the printing menu, the contract and its folder.
#include "holders/holder_window.h"

#include "core/data_folders.h"
#include "db/db_error.h"
#include "holders/dependents_panel.h"
#include "holders/holder_contract.h"
#include "holders/holder_document_rows.h"
#include "layouts/holder_documents.h"
#include "layouts/report_output.h"
#include "ui/date_edit.h"
#include "ui/masked_line_edit.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/window_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// The hourglass while the document is made, back to normal however the work ends.
struct WaitCursor {
    // The constructor pushes Qt's override cursor and the destructor pops it. Each early `return`
    // from the enclosing block, and any exception thrown out of it, therefore restores the cursor.
    // Because QApplication stacks override cursors, each set must be matched by exactly one
    // restore, and this pairing provides that.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Every contract path comes from this folder: the templates read, the generated contracts written
// and the folder opened by "Abrir Pasta". Changing it moves all of them together.
QString HolderWindow::officeFolder() const
{
    return officeDataFolder();
}

// `layout()` is dereferenced, so a layout must already be set on the window before this runs.
void HolderWindow::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    new MenuBarKeys(this, m_menuBar);
    QMenu* printing = m_menuBar->addMenu(u"    MENU DE IMPRESSÃO  "_s);
    // Each entry pairs a caption with a no-argument HolderWindow member. Adding a printing option
    // only needs another pair here.
    const std::pair<QString, void (HolderWindow::*)()> entries[] = {
        { u"Contrato do Titular"_s, &HolderWindow::ImprimeContrato },
        { u"Ficha Cadastral"_s, &HolderWindow::imprimeFicha },
        { u"Cartão do Titular"_s, &HolderWindow::imprimeCartao },
        { u"Envelope (11,5x23)"_s, &HolderWindow::imprimeEnvelope },
        { u"Envelope 1/2 A4"_s, &HolderWindow::imprimeEnvelopeMeioA4 },
    };
    // `this` is the connection's context object, so Qt drops each connection when the window is
    // destroyed.
    for (const auto& [text, slot] : entries)
        connect(printing->addAction(text), &QAction::triggered, this, slot);
    QMenu* contracts = m_menuBar->addMenu(u"CONTRATOS"_s);
    connect(contracts->addAction(u"Abrir Pasta"_s), &QAction::triggered, this, &HolderWindow::abrirPasta);
    layout()->setMenuBar(m_menuBar);
}

// Gathers the contract data from what the fields show, so unsaved edits would reach the document.
// For that reason ImprimeContrato refuses to run while editing.
ContractHolder HolderWindow::contractHolder() const
{
    ContractHolder h;
    h.id = currentId();
    h.contrato = m_contrato->text();
    h.titular = m_titular->text();
    h.estadoCivil = m_estadoCivil->currentText();
    h.cpf = m_cpf->text();
    h.endereco = m_endereco->text();
    h.numero = m_numero->text();
    h.bairro = m_bairro->text();
    h.cidade = m_cidade->currentText();
    h.uf = m_uf->currentText();
    h.cep = m_cep->text();
    h.vencimento = m_vencimento->currentText();
    h.dataContrato = m_dtContrato->date();
    // The plan as stored, not as the list may have been changed on screen.
    h.plano = m_shown.pagamento;
    // The dependents panel must have a model, since it is dereferenced without a check.
    const ResultTableModel& deps = *m_dependents->model();
    // A column that is missing from the dependents' result yields an empty string rather than an
    // error. For example, with no "cpf" column each line is still built, only with a blank CPF
    // part.
    const auto text = [&deps](int row, QStringView field) {
        const int col = deps.columnOf(field);
        return col < 0 ? QString() : deps.displayText(row, col);
    };
    for (int r = 0; r < deps.rowCount(); ++r)
        h.dependentes << dependentLine(
            text(r, u"nome"), text(r, u"nascimento"), text(r, u"grau"), text(r, u"cpf"));
    return h;
}

// The access is logged before any check, so refused and declined attempts are logged too.
void HolderWindow::ImprimeContrato()
{
    m_session.GravaLog(u"ACESSOU IMPRESSÃO DO CONTRATO"_s);
    // Returns silently when no holder is selected (id 0) or while the holder or a dependent is
    // being edited.
    if (currentId() == 0 || m_editing || m_dependentEditing)
        return;
    Dialogs& dialogs = m_session.dialogs();
    const QString titular = m_titular->text();
    if (!dialogs.question(u"Confirmação"_s,
            u"Deseja prosseguir com geração de Contrato do(a) Titular: \""_s + titular + u"\"?\r\r"_s))
        return;
    const ContractHolder holder = contractHolder();
    const QString folder = officeFolder();
    const QString output = generatedContractPath(folder, holder);
    // The template is chosen by the stored plan name, so each plan needs its own template file
    // under the office folder.
    const QString model = contractTemplatePath(folder, holder.plano);
    {
        const WaitCursor wait;
        // The output folder is created before the template check, so it exists even when
        // generation is refused.
        QDir().mkpath(generatedContractsFolder(folder));
        // A blank plan name, or a template path that is not a regular file, stops the work before
        // anything is written.
        if (holder.plano.trimmed().isEmpty() || !QFileInfo(model).isFile()) {
            dialogs.error(u"Erro ao Salvar"_s,
                u"Houve erro ao gerar contrato.\rNome do Plano ou Modelo de Contrato inexistente.\r\r\r"_s);
            return;
        }
        // Only ContractError is handled here; any other exception leaves the method with the
        // cursor restored by WaitCursor.
        try {
            fillContractTemplate(model, output, contractFill(holder));
        } catch (const ContractError&) {
            dialogs.error(u"Erro ao Salvar"_s,
                u"Houve erro ao gerar contrato. Tente novamente ou entre em contato com o desenvolvedor do "
                "sistema."_s);
            return;
        }
    }
    // Printing is offered only after the file is written. The success message that follows is
    // shown whether or not the operator printed.
    if (dialogs.question(
            u"Confirmação"_s, u"Deseja imprimir o Contrato do(a) Titular: \""_s + titular + u"\"?\r\r"_s))
        printContract(output);
    dialogs.information(u"Sucesso"_s,
        u"Contrato gerado para o(a) Titular: \""_s + titular + u"\".\rContrato salvo em: \""_s
            + QDir::toNativeSeparators(output) + u"\".\r\r\r"_s);
    // The `&&` means opening is tried only after the operator agrees, and the warning appears only
    // when that open fails.
    if (dialogs.question(
            u"Confirmação"_s, u"Deseja abrir o Contrato do(a) Titular: \""_s + titular + u"\"?\r\r"_s)
        && !m_hooks.desktop.open(output)) {
        dialogs.warning(u"Atenção"_s,
            u"Nenhum programa deste computador abre o contrato (documento .docx).\rEle foi salvo na pasta: \""_s
                + QDir::toNativeSeparators(generatedContractsFolder(folder))
                + u"\".\rInstale um editor de textos (como o LibreOffice Writer) para abri-lo.\r\r"_s);
    }
}

void HolderWindow::printContract(const QString& document)
{
    // An empty office program means printing cannot be done from here. The operator is told, and
    // nothing is sent.
    if (m_hooks.desktop.officeProgram().isEmpty()) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Para imprimir o contrato por aqui é necessário o LibreOffice, que não foi encontrado neste "
            "computador.\rInstale-o (no Debian ou Ubuntu: \"sudo apt install libreoffice-writer-nogui\") ou "
            "abra o contrato e imprima pelo seu editor de textos.\r\r"_s);
        return;
    }
    m_hooks.desktop.print(document, this);
}

// When the `present` hook is set it takes every report, and the default output is never reached.
void HolderWindow::present(const ReportDocument& document)
{
    if (m_hooks.present)
        m_hooks.present(document, this);
    else
        defaultReportOutput(m_session.dialogs())->present(document, this);
}

// Both result sets are loaded before anything is shown, so a DbError from either query leaves no
// report, only the message. The title joins two ini values: "A" and "B" give "A - B".
void HolderWindow::imprimeFicha()
{
    m_session.GravaLog(u"ACESSOU IMPRESSÃO DE FICHA CADASTRAL"_s);
    const qint64 id = currentId();
    if (id == 0)
        return;
    try {
        const ResultSet sheet = loadRegistrationSheet(m_session.db(), id);
        const ResultSet history = loadHolderHistory(m_session.db(), id);
        const QString title = m_session.LeIni(u"FANTASIA"_s) + u" - "_s + m_session.LeIni(u"SUBTITULO"_s);
        present(registrationSheetReport(sheet, history, title, m_session.clock().now()));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
}

// The card is built from the screen rather than the database, so it needs no DbError handling.
void HolderWindow::imprimeCartao()
{
    m_session.GravaLog(u"ACESSOU IMPRESSÃO DE CARTÃO DO TITULAR"_s);
    if (currentId() == 0)
        return;
    CardHolder card;
    card.titular = m_titular->text();
    card.contrato = m_contrato->text();
    card.cpf = m_cpf->text();
    card.plano = splitPlanText(m_plano->currentText()).name;
    const ResultTableModel& deps = *m_dependents->model();
    const int nome = deps.columnOf(u"nome");
    // When the "nome" column is missing, the loop never runs and the card lists no dependents.
    for (int r = 0; nome >= 0 && r < deps.rowCount(); ++r)
        card.dependentes << deps.displayText(r, nome);
    present(membershipCardReport(card, officeArt()));
}

void HolderWindow::imprimeEnvelope()
{
    m_session.GravaLog(u"ACESSOU IMPRESSÃO DE ENVELOPES"_s);
    printEnvelope(EnvelopeKind::Long);
}

void HolderWindow::imprimeEnvelopeMeioA4()
{
    m_session.GravaLog(u"ACESSOU IMPRESSÃO DE ENVELOPES 1/2 A4"_s);
    printEnvelope(EnvelopeKind::HalfA4);
}

// Both envelope entries share this path and differ only in their log text and `kind`. The holder's
// data is reloaded from the database by id.
void HolderWindow::printEnvelope(EnvelopeKind kind)
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    try {
        present(envelopeReport(loadEnvelopeHolder(m_session.db(), id), kind, officeArt()));
    } catch (const DbError& e) {
        m_session.dialogs().error(u"Erro"_s, e.message());
    }
}

OfficeArt HolderWindow::officeArt() const
{
    return { m_session.LeIni(u"FANTASIA"_s), m_session.LeIni(u"SUBTITULO"_s) };
}

// The folder is created first, so opening it also works before any contract has been generated.
void HolderWindow::abrirPasta()
{
    const QString folder = generatedContractsFolder(officeFolder());
    QDir().mkpath(folder);
    if (!m_hooks.desktop.open(folder)) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"Não foi possível abrir a pasta dos contratos gerados: \""_s + QDir::toNativeSeparators(folder)
                + u"\".\r\r"_s);
    }
}

} // namespace zova
