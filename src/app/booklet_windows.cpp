/*
 * Registers the booklet actions on the main window, plus the factory for the pending-booklets
 * window of the selected holder. That window's hooks open a receipt for one pending row, or print
 * stubs for the chosen installments over the window.
 */
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/pending_booklets_window.h"
#include "booklets/stub_printing.h"
#include "layouts/report_output.h"
#include "receipts/pending_receipt.h"
#include "ui/session.h"

#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;

namespace zova {

void registerBookletWindows(MainWindow& main)
{
    main.setupGenerationChecks();
    main.registerAction(u"GERAR CARNÊ"_s, [&main] { main.GerarCarne(); });
    main.registerAction(u"&QUITAR"_s, [&main] { main.quitar(); });
    main.registerAction(u"EXCL&UIR"_s, [&main] { main.excluirCarne(); });
    main.registerWindow(u"CARNÊ&S PENDENTES"_s, [&main](QWidget* parent) -> QDialog* {
        const qint64 id = main.selectedHolderId();
        if (id == 0)
            return nullptr; // an empty holder list opens nothing
        PendingBookletsHooks hooks;
        hooks.receive = [&main](const PendingBookletRow& r, QWidget* over) {
            openPendingReceipt(main,
                PendingReceiptRow {
                    r.holderId, r.titular, r.idBoleto, static_cast<int>(r.parcela), r.valor, r.vencimento },
                over);
        };
        // The stubs' preview opens over the pending window, which exists only after its hooks.
        auto over = std::make_shared<QPointer<QWidget>>();
        // The holder id is fixed when the window opens, while the holder name is read from the
        // main window each time stubs are printed.
        hooks.printStubs = [&main, id, over](const std::vector<PendingBookletRow>& rows) {
            QList<qint64> numbers;
            for (const PendingBookletRow& r : rows)
                numbers.append(r.parcela);
            const auto output = defaultReportOutput(main.session().dialogs());
            printSelectedPendingInstallments(
                { main.session(), *output, over->data() }, id, main.selectedHolderName(), numbers);
        };
        auto* window = new PendingBookletsWindow(
            main.session(), id, main.selectedHolderName(), std::move(hooks), parent);
        *over = window;
        return window;
    });
}

} // namespace zova
