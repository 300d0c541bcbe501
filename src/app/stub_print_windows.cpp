// The stub prints of the main window: the whole booklet (button and F4), the installment picker
// and the blank stubs of the hidden menu entry.
#include "app/main_window.h"
#include "app/windows.h"
#include "booklets/select_installments_window.h"
#include "booklets/stub_printing.h"
#include "core/data_folders.h"
#include "layouts/report_output.h"
#include "ui/result_table_model.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

// The lambdas hold main by reference, so main must outlive these registered entries.
void registerStubPrints(MainWindow& main)
{
    main.registerAction(u"IMPRIMIR  CAR&NÊ (F4)"_s, [&main] {
        Session& session = main.session();
        // With no installments loaded, nothing is printed and only a warning shows.
        if (main.installmentModel()->isEmpty()) {
            session.dialogs().warning(u"Atenção"_s, u"Não existem parcelas para impressão.\r\r"_s);
            return;
        }
        // The output lives until the lambda ends, which covers the print call that takes it by
        // reference.
        const auto output = defaultReportOutput(session.dialogs());
        printBooklet({ session, *output, &main }, main.selectedHolderId(), main.selectedHolderName());
    });
    main.registerWindow(u"IMPRIMIR &PARCELA"_s, [&main](QWidget* parent) -> QDialog* {
        // The holder and the installments are read when the window opens, not when it is
        // registered.
        return new SelectInstallmentsWindow(main.session(), main.selectedHolderId(),
            main.selectedHolderName(), main.installmentModel()->result(), parent);
    });
    main.registerAction(u"RELATÓRIO/Carnês em Branco - Preenchimento Manual"_s, [&main] {
        const auto output = defaultReportOutput(main.session().dialogs());
        // The stub art is looked up among the data folders when the entry is chosen.
        printBlankStubs({ main.session(), *output, &main }, dataFolderHolding(u"artes/carne.bmp"_s));
    });
}

void printEnrolmentFeeStubs(MainWindow& main, QWidget* window)
{
    const auto output = defaultReportOutput(main.session().dialogs());
    // The given window takes the place that main has in the other prints.
    printEnrolmentFeeReceipt(
        { main.session(), *output, window }, main.selectedHolderId(), main.selectedHolderName());
}

} // namespace zova
