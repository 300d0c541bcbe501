// Installment maintenance from the main window: the installment grid's pop-up entries and double
// click, and the barcode and contract repairs of the "SUPORTE" menu with the record progress.
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/barcode_repair.h"
#include "booklets/change_value_window.h"
#include "booklets/renumber_window.h"
#include "holders/contract_repair.h"
#include "ui/result_table_model.h"
#include "ui/session.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <optional>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Each name is both the key given to registerAction and trigger and, for the first two, the text
// and object name of the grid's pop-up entries.
const QString kChangeValue = u"ALTERAR VALOR DA PARCELA"_s;
const QString kRenumber = u"RENUMERAR PARCELAS"_s;
const QString kBarcodes = u"SUPORTE/Gerar Códigos de Barras - Todos os Carnês"_s;
const QString kContracts = u"SUPORTE/Corrigir Números dos Contratos"_s;

// The installment under the grid's cursor; the first one when the grid has no current row yet.
std::optional<InstallmentChoice> currentInstallment(MainWindow& main)
{
    const ResultSet& rows = main.installmentModel()->result();
    // Returns nothing when the grid is empty or no holder is selected (id 0).
    if (rows.isEmpty() || main.selectedHolderId() == 0)
        return std::nullopt;
    const QModelIndex current = main.installmentGrid()->currentIndex();
    // With no valid current index, the first row is used.
    const int row = current.isValid() ? current.row() : 0;
    return InstallmentChoice { main.selectedHolderId(), main.selectedHolderName(),
        rows.integer(row, u"parcela_boleto"), rows.money(row, u"valor_parcela_boleto"),
        rows.text(row, u"status_parcela_boleto") };
}

// Puts the grid's cursor on installment `parcela`, or on the first one.
void goToInstallment(MainWindow& main, std::optional<qint64> parcela)
{
    const ResultSet& rows = main.installmentModel()->result();
    int row = 0;
    // The loop runs only when `parcela` is set. When no row carries that number, the cursor stays
    // on row 0.
    for (int r = 0; parcela && r < rows.rowCount(); ++r) {
        if (rows.integer(r, u"parcela_boleto") == *parcela) {
            row = r;
            break;
        }
    }
    // An empty grid gets no current index at all.
    if (!rows.isEmpty())
        main.installmentGrid()->setCurrentIndex(main.installmentModel()->index(row, 0));
}

void openChangeValue(MainWindow& main)
{
    Session& session = main.session();
    if (!session.hasOperator()) {
        session.dialogs().warning(u"Atenção"_s,
            u"Alteração de Valor de Parcela permitido somente para usuários cadastrados.\r\r"_s);
        return;
    }
    const std::optional<InstallmentChoice> choice = currentInstallment(main);
    if (!choice)
        return;
    ChangeValueWindow window(session, *choice, &main);
    session.openWindow(window, nullptr); // over the main window, which stays bright
    // The holder is refreshed whatever the window did. The cursor is then found by installment
    // number, because the refreshed rows may be in a different order.
    main.refreshSelectedHolder();
    // When the change applied to every installment, the cursor goes to the first one; otherwise it
    // returns to the installment that was changed.
    goToInstallment(main, window.changedAll() ? std::nullopt : std::optional<qint64>(choice->parcela));
}

void openRenumber(MainWindow& main)
{
    Session& session = main.session();
    // Standard mode changes no data.
    if (!session.hasOperator()) {
        session.dialogs().warning(
            u"Acesso Negado"_s, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        return;
    }
    if (main.installmentModel()->isEmpty() || main.selectedHolderId() == 0)
        return;
    RenumberWindow window(session, main.selectedHolderId(), main.selectedHolderName(), &main);
    // Only an accepted window refreshes the holder, runs SomaDia and moves the cursor to the first
    // installment.
    if (session.openWindow(window, &main) != QDialog::Accepted)
        return;
    main.refreshSelectedHolder();
    main.SomaDia();
    goToInstallment(main, std::nullopt);
}

// Moves the record progress and lets the window repaint, without taking clicks or keys while
// the run goes on. Repaints a few times a second at most, which keeps the run fast.
class ProgressPump {
public:
    explicit ProgressPump(MainWindow& main)
        : m_main(main)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_main.showRecordProgress(1, 0);
        // Excluding user input lets the bar paint while clicks and keys stay queued until later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_clock.start();
    }
    ~ProgressPump()
    {
        // m_cursor makes sure the override cursor is restored exactly once. Either finish or fail
        // restores it, or this destructor does when another exception leaves the run.
        if (m_cursor)
            QApplication::restoreOverrideCursor();
    }

    void operator()(int done, int total)
    {
        // Skips the repaint unless 40 ms have passed, but always shows the final call (done >=
        // total). A run of 2 seconds therefore repaints about 50 times, whatever the record count.
        if (done < total && m_clock.elapsed() < 40)
            return;
        m_clock.restart();
        m_main.showRecordProgress(done, total);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // A message box shown during the run gets the normal cursor.
    template <typename Show> void pauseFor(Show show)
    {
        // Only the cursor is toggled here; m_cursor stays true because the wait cursor is set
        // again after `show` returns.
        QApplication::restoreOverrideCursor();
        show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    // The bar stays full a moment before it goes.
    void finish()
    {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
        m_main.hideRecordProgress(1200);
    }
    void fail(const QString& message)
    {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
        m_main.hideRecordProgress();
        m_main.session().dialogs().error(
            u"Erro"_s, u"Ocorreu um erro. Procedimento cancelado. Erro: "_s + message + u"."_s);
    }

private:
    MainWindow& m_main;
    QElapsedTimer m_clock;
    bool m_cursor = true;
};

void repairBarcodes(MainWindow& main)
{
    ProgressPump pump(main);
    try {
        // Only DbError is turned into a message here; any other exception passes up, and the
        // pump's destructor restores the cursor.
        fillMissingBarcodes(main.session().db(), [&pump](int done, int total) { pump(done, total); });
    } catch (const DbError& e) {
        pump.fail(e.message());
        return;
    }
    pump.finish();
}

void repairContracts(MainWindow& main)
{
    Dialogs& dialogs = main.session().dialogs();
    ContractRepairResult result;
    {
        ProgressPump pump(main);
        try {
            result = fillMissingContracts(
                main.session().db(), [&pump](int done, int total) { pump(done, total); },
                [&](qint64, const QString& reason) {
                    // Each failure reported for a holder shows its message with the normal cursor
                    // and then returns to the wait cursor.
                    pump.pauseFor([&] {
                        dialogs.error(u"Erro"_s,
                            u"Ocorreu um erro. Procedimento cancelado. Erro: "_s + reason + u"."_s);
                    });
                });
        } catch (const DbError& e) {
            pump.fail(e.message());
            return;
        }
        pump.finish();
    }
    // The holder list is reloaded only after a run that did not throw DbError.
    main.reloadHolders();
    dialogs.information(u"Informação"_s,
        u"Números de contratos corrigidos: "_s + QString::number(result.fixed)
            + u".\rTitulares sem número corrigido (sem data de contrato ou com erro): "_s
            + QString::number(result.skipped) + u"."_s);
}

} // namespace

// Registers the four actions, puts the first two in the installment grid's pop-up menu, and makes
// a double click open the value change.
void registerInstallmentMaintenance(MainWindow& main)
{
    main.registerAction(kChangeValue, [&main] { openChangeValue(main); });
    main.registerAction(kRenumber, [&main] { openRenumber(main); });
    main.registerAction(kBarcodes, [&main] { repairBarcodes(main); });
    main.registerAction(kContracts, [&main] { repairContracts(main); });

    QTableView* grid = main.installmentGrid();
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const QString& entry : { kChangeValue, kRenumber }) {
        auto* action = new QAction(entry, grid);
        action->setObjectName(entry);
        // `entry` is captured by value because the loop variable does not outlive the loop. Each
        // pop-up entry goes through trigger, the same path as the registered action.
        QObject::connect(action, &QAction::triggered, &main, [&main, entry] { main.trigger(entry); });
        grid->addAction(action);
    }
    QObject::connect(grid, &QTableView::doubleClicked, &main, [&main] { main.trigger(kChangeValue); });
}

} // namespace zova
