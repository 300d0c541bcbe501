/*
 * Lists the PIX the bank received in a chosen period, matches each to what it pays in the office,
 * lets the operator receive the matched ones and prints a conference of the outcome. The
 * constructor builds the period fields, starting by default where the last reconciliation ended.
 * consultar fetches the payments, matches them into m_matches and records the period it listed.
 * showMatches rebuilds the grid from m_matches, one row per PIX, so a grid row number is also an
 * index into m_matches. Receiving, printing and opening a holder all read m_matches and the listed
 * period, so a successful consultar must come first.
 */
#include "receipts/pix_reconciliation_window.h"

#include "layouts/pix_conference_layout.h"
#include "net/off_gui.h"
#include "ui/colours.h"
#include "ui/enter_as_tab.h"
#include "ui/field_helpers.h"
#include "ui/result_table_model.h"
#include "ui/session.h"
#include "ui/sizing.h"
#include "ui/title_band.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

using Action = PixMatch::Action;

// Used for the window caption and for the title band above the grid.
const QString kTitle = u"CONCILIAÇÃO DE PIX RECEBIDOS"_s;
// Minutes only. The period fields and periodText share this format, so the report names the period
// exactly as the fields showed it.
const QString kDateTimeFormat = u"dd/MM/yyyy HH:mm"_s;

QDateTimeEdit* dateTimeField(const QDateTime& at, QWidget* parent)
{
    auto* field = new QDateTimeEdit(at, parent);
    field->setDisplayFormat(kDateTimeFormat);
    field->setCalendarPopup(true);
    return field;
}

// Reads the action number back from the row's acao field. Rows still to receive are navy and rows
// received here are green. Grey marks installments already paid and PIX received before. Every
// other action is red: ValueDiffers, InactiveHolder, NoMatch and Failed.
std::optional<QColor> rowColour(const ResultSet& rows, int row)
{
    switch (Action(rows.integer(row, u"acao"))) {
    case Action::Receive:
        return kNavy;
    case Action::Received:
        return kGreen;
    case Action::AlreadyPaid:
    case Action::Reconciled:
        return QColor(0x55, 0x55, 0x55);
    default:
        return kRed;
    }
}

} // namespace

// Without an explicit parent, the dialog is owned by the session's main window.
PixReconciliationWindow::PixReconciliationWindow(
    Session& session, PixReconciliationHooks hooks, QWidget* parent)
    : QDialog(parent ? parent : session.mainWindow())
    , m_session(session)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"PixReconciliationWindow"_s);
    setWindowTitle(session.caption(kTitle));

    // Whole minutes, as the fields show them: the next period starts exactly where this one ends.
    const QDateTime clockNow = session.clock().now();
    // The seconds are dropped: a clock reading of 14:37:52 gives 14:37, which is both this end and
    // the next default start.
    const QDateTime now(clockNow.date(), QTime(clockNow.time().hour(), clockNow.time().minute()));
    // This fallback is used when there is no earlier reconciliation or it cannot be read: day 13
    // of a month gives day 1 of that month at 00:00.
    QDateTime from = QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    try {
        if (const std::optional<QDateTime> last = lastPixReconciliationEnd(session.db()))
            from = *last;
    } catch (const DbError&) {
        // The query of "&CONSULTAR" tells of a database that cannot be read.
    }
    m_inicio = dateTimeField(from, this);
    m_fim = dateTimeField(now, this);
    m_consultar = makeButton(u"&CONSULTAR"_s, this);
    auto* period = new QHBoxLayout;
    period->addWidget(captionLabel(u"INÍCIO:"_s, this));
    period->addWidget(m_inicio);
    period->addSpacing(12);
    period->addWidget(captionLabel(u"FIM:"_s, this));
    period->addWidget(m_fim);
    period->addWidget(m_consultar);
    period->addStretch(1);

    m_model = new ResultTableModel(
        {
            { u"data"_s, u"Data"_s, CellFormat::date() },
            { u"hora"_s, u"Hora"_s, CellFormat::time() },
            { .field = u"pagador"_s, .title = u"Pagador"_s, .width = 150, .wholeInTip = true },
            { u"valor_pix"_s, u"Valor PIX"_s, CellFormat::currency() },
            { .field = u"end_to_end_id"_s,
                .title = u"EndToEndId"_s,
                .sample = u"E00000000202612131030ABCDEF12345"_s },
            { .field = u"titular"_s, .title = u"Titular"_s, .width = 150, .wholeInTip = true },
            { u"parcela"_s, u"Parc."_s, CellFormat::integer(3), Qt::AlignCenter },
            { u"vencimento"_s, u"Vencimento"_s, CellFormat::date() },
            { u"valor_parcela"_s, u"Valor Parcela"_s, CellFormat::currency() },
            { .field = u"situacao"_s, .title = u"Situação"_s, .sample = u"SEM CORRESPONDÊNCIA"_s },
            { .field = u"motivo"_s, .title = u"Motivo"_s, .width = 90, .stretch = true, .wholeInTip = true },
        },
        this);
    // Colours each row by its action, using rowColour.
    m_model->setRowForeground(rowColour);
    m_grid = new QTableView(this);
    setupGrid(*m_grid, *m_model);
    // Lets the operator pick several rows. selectReceivable preselects every row that is still to
    // receive.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_count = captionLabel(u"Consulte os PIX recebidos no período."_s, this);

    m_progress = new QProgressBar(this);
    m_progress->setMinimumWidth(160);
    m_progress->hide();
    m_receber = makeButton(u"Receber &Selecionados"_s, this);
    m_imprimir = makeButton(u"&IMPRIMIR"_s, this);
    m_titular = makeButton(u"Abrir &Titular"_s, this);
    auto* sair = makeButton(u"SAI&R"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress);
    buttons->addStretch(1);
    for (QPushButton* b : { m_receber, m_imprimir, m_titular, sair })
        buttons->addWidget(b);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(6);
    body->addLayout(period);
    body->addWidget(m_count);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(kTitle, this));
    layout->addLayout(body, 1);
    keepAtLeast(*this, QSize(1280, 560));

    auto* enter = EnterAsTab::install(this);
    // Enter on the end field runs the query instead of moving on.
    enter->setEnterAction(m_fim, [this] {
        consultar();
        return true;
    });
    enter->exempt(m_grid);
    bindEscape(this, [this] { reject(); });
    connect(m_consultar, &QPushButton::clicked, this, [this] { consultar(); });
    connect(m_receber, &QPushButton::clicked, this, &PixReconciliationWindow::receberSelecionados);
    connect(m_imprimir, &QPushButton::clicked, this, &PixReconciliationWindow::imprimir);
    connect(m_titular, &QPushButton::clicked, this, &PixReconciliationWindow::abrirTitular);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // With no matches yet, the grid is empty and the receive, print and holder buttons are
    // disabled.
    showMatches();
}

PixReconciliationWindow::~PixReconciliationWindow() = default;

// Returns whether a new list was loaded. Every false return has already shown its warning or
// error.
bool PixReconciliationWindow::consultar()
{
    const PixApiSettings settings = pixApiSettingsFromIni(m_session.ini());
    if (!settings.isConfigured()) {
        m_session.dialogs().warning(u"Atenção"_s,
            u"A conciliação PIX precisa da seção [PIXAPI] do Path.ini: o endereço (URL) da API Pix do banco, "
            u"ClientID, ClientSecret e o certificado do cliente que o banco emitiu."_s);
        return false;
    }
    const QDateTime from = m_inicio->dateTime();
    const QDateTime to = m_fim->dateTime();
    // An equal start and end is accepted.
    if (to < from) {
        m_session.dialogs().warning(u"Atenção"_s, u"O fim do período é anterior ao início."_s);
        return false;
    }
    // Cleared before the fetch, so a network or database failure leaves an empty grid and disabled
    // buttons rather than stale rows.
    m_matches.clear();
    try {
        // The bank query runs through runBlockingOffGui and returns its result here. Matching then
        // reads the database with this window's connection.
        const std::vector<PixPayment> payments = runBlockingOffGui([&] {
            PixApiClient client(settings);
            return client.listReceived(from, to);
        });
        m_matches = matchPixPayments(m_session.db(), payments);
    } catch (const NetError& e) {
        showMatches();
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    } catch (const DbError& e) {
        showMatches();
        m_session.dialogs().error(u"Erro"_s, e.message());
        return false;
    }
    // Stored only on success. Receiving and printing name the period actually listed, even if the
    // fields were edited afterwards.
    m_listedFrom = from;
    m_listedTo = to;
    showMatches();
    selectReceivable();
    m_grid->setFocus();
    return true;
}

void PixReconciliationWindow::showMatches()
{
    m_model->setResult(pixMatchRows(m_matches));
    int receivable = 0;
    for (const PixMatch& m : m_matches)
        receivable += m.receivable() ? 1 : 0;
    // With no matches, the label keeps its previous text.
    if (!m_matches.empty()) {
        m_count->setText(u"Foram encontrados "_s + QString::number(m_matches.size()) + u" PIX no período; "_s
            + QString::number(receivable) + u" para receber."_s);
    }
    m_receber->setEnabled(receivable > 0);
    m_imprimir->setEnabled(!m_matches.empty());
    m_titular->setEnabled(!m_matches.empty());
}

// Each selection spans every column of its row, because selectedRows() reports only rows whose
// columns are all selected.
void PixReconciliationWindow::selectReceivable()
{
    QItemSelection selection;
    for (int r = 0; r < int(m_matches.size()); ++r) {
        if (m_matches[size_t(r)].receivable())
            selection.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
    }
    m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Moves the current cell to the first receivable row without changing the selection, so
    // abrirTitular has a row to work from.
    if (!selection.isEmpty())
        m_grid->selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
}

// The set removes duplicates and sorts the rows, so receipts run in grid order. If two PIX pay the
// same installment, the earlier one is received first.
std::vector<size_t> PixReconciliationWindow::selectedRows() const
{
    std::set<size_t> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.insert(size_t(index.row()));
    return { rows.begin(), rows.end() };
}

QString PixReconciliationWindow::periodText() const
{
    return m_listedFrom.toString(kDateTimeFormat) + u" A "_s + m_listedTo.toString(kDateTimeFormat);
}

void PixReconciliationWindow::receberSelecionados()
{
    Dialogs& dialogs = m_session.dialogs();
    if (!m_session.hasOperator()) {
        dialogs.warning(u"Acesso Negado"_s, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        return;
    }
    std::vector<size_t> rows;
    // Rows that are not RECEBER are silently left out, even if they were selected.
    for (const size_t r : selectedRows()) {
        if (r < m_matches.size() && m_matches[r].receivable())
            rows.push_back(r);
    }
    if (rows.empty()) {
        dialogs.warning(u"Atenção"_s,
            u"Nenhum dos PIX selecionados está para receber. Selecione na grade as linhas \"RECEBER\"."_s);
        return;
    }
    if (!dialogs.question(u"Confirmação"_s,
            u"Deseja receber "_s + QString::number(rows.size()) + u" PIX selecionado(s) do período "_s
                + periodText() + u"?\r\r"_s))
        return;
    // Records the listed period, not the fields' current values, together with the session clock's
    // time.
    const PixReconciliation run { m_session.operatorLabel(), m_listedFrom, m_listedTo,
        m_session.clock().now() };
    qint64 id = 0;
    try {
        // The reconciliation is stored before any receipt so that each receipt carries its number.
        // If storing it fails, nothing is received.
        id = startPixReconciliation(m_session.db(), run);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s, e.message());
        return;
    }
    m_progress->setRange(0, int(rows.size()));
    m_progress->setValue(0);
    m_progress->show();
    // On this thread, one PIX at a time: the connection is this window's, and between two receipts
    // the windows paint (and their timers run) while the operator's input waits.
    int done = 0;
    for (const size_t r : rows) {
        // The return value is not needed: the outcome is left in the row's action and note, which
        // the grid and totals read.
        receivePix(m_session.db(), m_matches[r], id);
        m_progress->setValue(++done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_progress->hide();
    // Totals cover every listed PIX, not only the selected ones.
    const PixTotals totals = pixTotals(m_matches);
    try {
        // The receipts are already stored, so a failure here is only reported. The log, the grid
        // and the hook still follow.
        finishPixReconciliation(m_session.db(), id, totals.payments, totals.received, totals.receivedAmount);
    } catch (const DbError& e) {
        dialogs.error(u"Erro"_s, e.message());
    }
    m_session.GravaLog(pixReconciliationLogText(run, totals));
    showMatches();
    // Lets the caller react to new receipts.
    if (m_hooks.received)
        m_hooks.received();
    int receivedNow = 0;
    // Counts only this run's rows. For example, 5 selected with 4 received leaves 1, which the
    // summary reports.
    for (const size_t r : rows)
        receivedNow += m_matches[r].action == Action::Received ? 1 : 0;
    QString summary = QString::number(receivedNow) + u" PIX recebido(s)."_s;
    if (const int left = int(rows.size()) - receivedNow; left > 0) {
        summary += u" "_s + QString::number(left)
            + u" selecionado(s) não recebido(s): veja a situação e o motivo na grade."_s;
    }
    if (dialogs.question(u"Confirmação"_s,
            u"Conciliação concluída: "_s + summary + u"\rDeseja imprimir a conferência?\r\r"_s))
        imprimir();
}

void PixReconciliationWindow::imprimir()
{
    if (m_matches.empty())
        return;
    const PixTotals totals = pixTotals(m_matches);
    // The sum that goes in brackets is the amount of the rows not received.
    QString counts = u"PIX NO PERÍODO: "_s + QString::number(totals.payments) + u" - RECEBIDOS: "_s
        + QString::number(totals.received) + u" - NÃO RECEBIDOS: "_s + QString::number(totals.notReceived)
        + u" ("_s + totals.notReceivedAmount.format(MoneyFormat::Spaced) + u")"_s;
    QStringList parts;
    for (const auto& [action, n] : totals.byAction) {
        // Received rows are left out here, since they are already counted just before.
        if (action != Action::Received)
            parts << QString::number(n) + u' ' + pixActionText(action);
    }
    if (!parts.isEmpty())
        counts += u": "_s + parts.join(u", "_s);
    const PixConferenceTexts texts { u"CONFERÊNCIA DA CONCILIAÇÃO PIX: "_s + periodText(), windowTitle(),
        m_session.operatorLabel(), totals.receivedAmount.format(MoneyFormat::Spaced), counts };
    // The report is built from the model's rows, the same ones the grid shows.
    m_output.get(m_session.dialogs())
        .present(pixConferenceReport(m_model->result(), texts, m_session.clock().now()), this);
}

void PixReconciliationWindow::abrirTitular()
{
    const QModelIndex current = m_grid->currentIndex();
    // With no current cell, the index is past the end, so it gets the same warning as a row with
    // no holder.
    const size_t row = current.isValid() ? size_t(current.row()) : m_matches.size();
    if (row >= m_matches.size() || m_matches[row].holderId == 0) {
        m_session.dialogs().warning(u"Atenção"_s, u"Este PIX não corresponde a nenhum titular."_s);
        return;
    }
    const qint64 holder = m_matches[row].holderId;
    // The dialog is closed before the hook opens the holder.
    accept();
    if (m_hooks.openHolder)
        m_hooks.openHolder(holder);
}

} // namespace zova
