// The enrolment fee and the pending receipt, wired to the main window.
#include "app/main_window.h"
#include "app/windows.h"
#include "receipts/enrolment_fee_window.h"
#include "receipts/pending_receive_window.h"
#include "ui/result_table_model.h"
#include "ui/session.h"

#include <QAction>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Gathers what the fee window needs from the main window: the selected holder, the highest
// parcela_boleto over every loaded installment row (rows 1, 2 and 12 give 12), and the installment
// under the grid's cursor. The print callback captures `main` by reference, so the context must
// not outlive the main window.
EnrolmentFeeContext feeContext(MainWindow& main)
{
    EnrolmentFeeContext context;
    context.holderId = main.selectedHolderId();
    context.holderName = main.selectedHolderName();
    const ResultSet& rows = main.installmentModel()->result();
    for (int r = 0; r < rows.rowCount(); ++r)
        context.lastInstallment = std::max(context.lastInstallment, rows.integer(r, u"parcela_boleto"));
    const QModelIndex current = main.installmentGrid()->currentIndex();
    // With no current cell, selectedInstallment keeps its default value.
    if (current.isValid())
        context.selectedInstallment = rows.integer(current.row(), u"parcela_boleto");
    context.print = [&main](QWidget* window) { printEnrolmentFeeStubs(main, window); };
    return context;
}

void gerarAdesao(MainWindow& main)
{
    Session& session = main.session();
    if (main.selectedHolderId() == 0)
        return;
    // The fee is offered only once installments exist; an empty booklet gets an explanation and no
    // window opens.
    if (main.installmentModel()->isEmpty()) {
        session.dialogs().information(u"Informação"_s,
            u"Não existem parcelas geradas para o Titular. Gere as parcelas antes de gerar a parcela de "
            u"adesão.\r"_s);
        return;
    }
    const EnrolmentFeeContext context = feeContext(main);
    EnrolmentFeeWindow window(session, context, &main);
    bool saved = false;
    // `saved` is read right after openWindow returns and the window lives on the stack, so only a
    // feeSaved emitted while the window runs counts.
    QObject::connect(&window, &EnrolmentFeeWindow::feeSaved, &window, [&saved] { saved = true; });
    session.openWindow(window, u"ACESSOU GERAR ADESÃO DO TITULAR: "_s + context.holderName);
    // Closed without saving: the main window is left exactly as it was.
    if (!saved)
        return;
    // After a save the holder is read again, the grid goes back to its first row and the day's
    // totals are summed again.
    main.refreshSelectedHolder();
    main.installmentGrid()->setCurrentIndex(main.installmentModel()->index(0, 0));
    main.SomaDia();
}

void excluirAdesaoDoTitular(MainWindow& main)
{
    Session& session = main.session();
    const qint64 id = main.selectedHolderId();
    if (id == 0)
        return;
    // Without a password nothing that moves money is changed.
    if (!session.hasOperator()) {
        session.dialogs().warning(
            u"Acesso Negado"_s, u"Acesso permitido apenas para usuários cadastrados!\r\r"_s);
        return;
    }
    // A false result from excluirAdesao leaves the main window unrefreshed.
    if (!excluirAdesao(session, id, main.selectedHolderName()))
        return;
    main.refreshSelectedHolder();
    main.SomaDia();
}

} // namespace

// The grid owns the "Excluir Adesão" action, so it is deleted with the grid. ActionsContextMenu
// makes the grid's right-click menu list exactly its actions.
void registerEnrolmentFee(MainWindow& main)
{
    main.registerAction(u"GERAR ADESÃO"_s, [&main] { gerarAdesao(main); });
    QTableView* grid = main.feeGrid();
    auto* excluir = new QAction(u"Excluir Adesão"_s, grid);
    excluir->setObjectName(u"Excluir Adesão"_s);
    QObject::connect(excluir, &QAction::triggered, grid, [&main] { excluirAdesaoDoTitular(main); });
    grid->addAction(excluir);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool openPendingReceipt(MainWindow& main, const PendingReceiptRow& row, QWidget* parent)
{
    Session& session = main.session();
    PendingReceiveWindow window(session, row, parent);
    bool received = false;
    QObject::connect(&window, &PendingReceiveWindow::received, &window, [&received] { received = true; });
    session.openWindow(window);
    // Only a receipt made while the window ran refreshes the day's totals and the holder; the
    // caller gets the same answer.
    if (received) {
        main.SomaDia();
        main.refreshSelectedHolder(); // the "PENDÊNCIA" count
    }
    return received;
}

} // namespace zova
