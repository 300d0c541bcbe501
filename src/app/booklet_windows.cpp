#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/pending_booklets_window.h"
#include "receipts/pending_receipt.h"
#include "ui/session.h"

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
        // Stub printing fills its hook once it exists; the button stays disabled until then.
        return new PendingBookletsWindow(
            main.session(), id, main.selectedHolderName(), std::move(hooks), parent);
    });
}

} // namespace zova
