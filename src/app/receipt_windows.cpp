// The main window's counter: "&RECEBER (F2)", "RECEBER VIA &LEITOR (F3)", "&ESTORNAR" and the
// cash report of the today's receipts panel, and the selected holder's booklet history.
#include "app/holder_list.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/stub_printing.h"
#include "layouts/report_output.h"
#include "receipts/barcode_window.h"
#include "receipts/booklet_history_window.h"
#include "receipts/external_receipts_window.h"
#include "receipts/pix_reconciliation_window.h"
#include "receipts/receive_window.h"
#include "receipts/reversal_dialog.h"
#include "reports/cash_report_window.h"
#include "ui/result_table_model.h"
#include "ui/session.h"

#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

bool showInstallment(MainWindow& main, int parcela)
{
    return moveToValue(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto", parcela);
}

// The installment selected in the main window, as stored; nothing when the booklet is empty.
std::optional<Installment> selectedInstallment(MainWindow& main)
{
    const qint64 holder = main.selectedHolderId();
    if (!holder || main.installmentModel()->isEmpty())
        return std::nullopt;
    const qint64 parcela
        = currentInteger(*main.installmentGrid(), *main.installmentModel(), u"parcela_boleto");
    if (!parcela)
        return std::nullopt;
    try {
        return loadInstallment(main.session().db(), holder, static_cast<int>(parcela));
    } catch (const DbError& e) {
        main.session().dialogs().error(u"Erro"_s, e.message());
        return std::nullopt;
    }
}

// Opens the receive window for `installment`; true when it was received.
bool openReceiveWindow(MainWindow& main, const Installment& installment, QWidget* parent, QWidget* dimmed)
{
    ReceiveWindowHooks hooks;
    hooks.received = [&main](int parcela) {
        main.refreshSelectedHolder();
        main.SomaDia();
        if (!showInstallment(main, parcela + 1))
            showInstallment(main, parcela);
    };
    hooks.reprint = [&main, &installment, parent](int parcela) {
        const auto output = defaultReportOutput(main.session().dialogs());
        printSelectedInstallments(
            { main.session(), *output, parent }, installment.holderId, installment.titular, { parcela });
    };
    ReceiveWindow window(main.session(), installment, std::move(hooks), parent);
    const int errorsBefore = main.session().dialogs().errorsShown();
    main.session().openWindow(window, dimmed);
    // Refused (another workstation received it first), failed or left: the grid shows what is
    // stored, not the installment as it was read when the window opened.
    if (!window.wasReceived())
        main.refreshAfterAction(errorsBefore);
    return window.wasReceived();
}

// Puts the main window on the scanned holder and installment, so the operator sees what is
// received. A holder missing from the list (filtered by a search, or registered elsewhere
// since the list was read) is brought in by clearing the search and reading the list again.
bool bringIn(MainWindow& main, const Installment& installment)
{
    if (main.holderModel()->rowOf(installment.holderId) < 0) {
        main.searchField()->clear();
        main.reloadHolders();
    }
    main.selectHolder(installment.holderId);
    return main.selectedHolderId() == installment.holderId && showInstallment(main, installment.parcela);
}

// Opens whatever holder is selected: the stub names its own holder, and a counter that starts
// on a holder without a booklet must still take the reader.
void receiveByBarcode(MainWindow& main)
{
    BarcodeWindowHooks hooks;
    BarcodeWindow* opened = nullptr;
    hooks.receive = [&main, &opened](const Installment& installment) {
        if (!bringIn(main, installment)) {
            main.session().dialogs().error(u"Erro"_s,
                u"Não foi possível localizar o titular "_s + QString::number(installment.holderId)
                    + u" na lista de titulares. Nada foi recebido.\r\r"_s);
            return false;
        }
        // The barcode window keeps the main window dimmed.
        return openReceiveWindow(main, installment, opened, nullptr);
    };
    BarcodeWindow window(main.session(), std::move(hooks), &main);
    opened = &window;
    main.session().openWindow(window);
}

void reverse(MainWindow& main)
{
    const int errorsBefore = main.session().dialogs().errorsShown();
    const std::optional<Installment> installment = selectedInstallment(main);
    if (!installment)
        return;
    const bool reversed = Estornar(main.session(), *installment);
    // Also after a refusal: another workstation may have reversed or received it meanwhile.
    main.refreshAfterAction(errorsBefore);
    if (reversed)
        showInstallment(main, installment->parcela);
}

} // namespace

void registerReceiptWindows(MainWindow& main)
{
    main.registerAction(u"&RECEBER (F2)"_s, [&main] {
        if (const std::optional<Installment> installment = selectedInstallment(main))
            openReceiveWindow(main, *installment, &main, &main);
    });
    main.registerAction(u"RECEBER VIA &LEITOR (F3)"_s, [&main] { receiveByBarcode(main); });
    main.registerAction(u"&ESTORNAR"_s, [&main] { reverse(main); });
    main.registerWindow(u"&HISTÓRICO DE CARNÊS"_s, [&main](QWidget* parent) -> QDialog* {
        const qint64 id = main.selectedHolderId();
        if (id == 0)
            return nullptr; // an empty holder list opens nothing
        return new BookletHistoryWindow(main.session(), id, main.selectedHolderName(), parent);
    });
    main.registerWindow(u"RELATÓRIO DE CAIXA"_s,
        [&main](QWidget* parent) -> QDialog* { return new CashReportWindow(main.session(), parent); });
    main.registerWindow(u"RELATÓRIO/Relatório de Caixa (Recebidos) - Todos os Carnês"_s,
        [&main](QWidget* parent) -> QDialog* { return new CashReportWindow(main.session(), parent); });
    main.registerWindow(u"CONTROLE/Recebimentos Externos"_s,
        [&main](QWidget* parent) -> QDialog* { return new ExternalReceiptsWindow(main.session(), parent); });
    main.registerWindow(u"CONTROLE/Conciliar PIX"_s, [&main](QWidget* parent) -> QDialog* {
        PixReconciliationHooks hooks;
        hooks.received = [&main] {
            main.refreshSelectedHolder();
            main.SomaDia();
        };
        hooks.openHolder = [&main](qint64 id) {
            if (main.holderModel()->rowOf(id) < 0) {
                main.searchField()->clear();
                main.reloadHolders();
            }
            main.selectHolder(id);
        };
        return new PixReconciliationWindow(main.session(), std::move(hooks), parent);
    });
}

} // namespace zova
