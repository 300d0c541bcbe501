// The overdue, paid, up-to-date, holder list and financial reports and the two listings printed
// straight from the menu.
#include "app/main_window.h"
#include "app/windows.h"
#include "layouts/report_output.h"
#include "reports/anonymisation_window.h"
#include "reports/batch_inactivation_window.h"
#include "reports/contracts_period_window.h"
#include "reports/direct_listings.h"
#include "reports/financial_windows.h"
#include "reports/holder_finance_window.h"
#include "reports/holder_route_windows.h"
#include "reports/overdue_windows.h"
#include "reports/paid_windows.h"
#include "reports/personal_data_window.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

// Each registerWindow pairs a menu path with a factory that builds the dialog when it is chosen;
// registerAction runs its callback directly. Every lambda captures `s` or `main` by reference, so
// the session and the main window must outlive the menu.
void registerReportWindows(MainWindow& main)
{
    // Bound once here; most factories reach the session through this reference rather than through
    // main.
    Session& s = main.session();
    using Kind = OverdueReportWindow::Kind;
    // The three overdue reports share one window class and differ only in the Kind passed.
    main.registerWindow(u"RELATÓRIO/Atrasados - Carnê Atual"_s, [&s](QWidget* parent) -> QDialog* {
        return new OverdueReportWindow(s, Kind::CurrentBooklet, parent);
    });
    main.registerWindow(u"RELATÓRIO/Atrasados - Utilizaram Plano"_s,
        [&s](QWidget* parent) -> QDialog* { return new OverdueReportWindow(s, Kind::UsedPlan, parent); });
    main.registerWindow(u"RELATÓRIO/Atrasados - Carnês Pendentes"_s, [&s](QWidget* parent) -> QDialog* {
        return new OverdueReportWindow(s, Kind::PendingBooklets, parent);
    });
    main.registerWindow(u"RELATÓRIO/Total de Parcelas Atrasadas"_s,
        [&s](QWidget* parent) -> QDialog* { return new OverdueTotalsReportWindow(s, parent); });
    main.registerWindow(u"RELATÓRIO/Número de Parcelas Atrasadas"_s,
        [&s](QWidget* parent) -> QDialog* { return new OverdueCountReportWindow(s, parent); });
    // The bool selects the booklet in use (false) or the booklet history (true), as the menu text
    // says. UpToDateReportWindow below follows the same pattern.
    main.registerWindow(u"RELATÓRIO/Parcelas Baixadas - Carnê Atual"_s,
        [&s](QWidget* parent) -> QDialog* { return new PaidInstallmentsReportWindow(s, false, parent); });
    main.registerWindow(u"RELATÓRIO/Parcelas Baixadas - Histórico de Carnês "_s,
        [&s](QWidget* parent) -> QDialog* { return new PaidInstallmentsReportWindow(s, true, parent); });
    main.registerWindow(u"RELATÓRIO/Adimplentes por Período - Carnê Atual"_s,
        [&s](QWidget* parent) -> QDialog* { return new UpToDateReportWindow(s, false, parent); });
    main.registerWindow(u"RELATÓRIO/Adimplentes por Período - Histórico de Carnês"_s,
        [&s](QWidget* parent) -> QDialog* { return new UpToDateReportWindow(s, true, parent); });
    main.registerWindow(u"RELATÓRIO/Titulares do Cobrador"_s,
        [&s](QWidget* parent) -> QDialog* { return new CollectorHoldersReportWindow(s, parent); });
    main.registerWindow(u"RELATÓRIO/Titulares do Vendedor"_s,
        [&s](QWidget* parent) -> QDialog* { return new SellerHoldersReportWindow(s, parent); });
    main.registerWindow(u"RELATÓRIO/Carnês Gerados - Por Ano"_s,
        [&s](QWidget* parent) -> QDialog* { return new BookletsByYearReportWindow(s, parent); });
    main.registerWindow(u"RELATÓRIO/Novos Contratos por Período"_s,
        [&s](QWidget* parent) -> QDialog* { return new ContractsPeriodReportWindow(s, parent); });
    // These two print at once instead of opening a window. The temporary output object lasts until
    // the end of the full expression, so it lasts through the whole print call.
    main.registerAction(u"RELATÓRIO/Relatório de Carnês com Pendências"_s,
        [&s, &main] { printPendingBooklets(s, *defaultReportOutput(s.dialogs()), &main); });
    main.registerAction(u"RELATÓRIO/Adimplentes - Relação"_s,
        [&s, &main] { printUpToDateList(s, *defaultReportOutput(s.dialogs()), &main); });
    // Active and Inactive are two kinds of the same payment map window.
    main.registerWindow(u"RELATÓRIO/Mapa de Pagamentos - Carnê Atual"_s, [&s](QWidget* parent) -> QDialog* {
        return new PaymentMapWindow(s, PaymentMapWindow::Kind::Active, parent);
    });
    main.registerWindow(u"RELATÓRIO/Mapa de Pendências - Inativos"_s, [&s](QWidget* parent) -> QDialog* {
        return new PaymentMapWindow(s, PaymentMapWindow::Kind::Inactive, parent);
    });
    main.registerWindow(u"RELATÓRIO/Contas a Receber"_s,
        [&s](QWidget* parent) -> QDialog* { return new ReceivablesWindow(s, parent); });
    // Nothing opens without a holder chosen in the main window.
    main.registerWindow(
        u"RELATÓRIO/Financeiro do Titular Selecionado"_s, [&main](QWidget* parent) -> QDialog* {
            // The id and the name are both read when the menu is chosen, so they describe the same
            // holder.
            const qint64 id = main.selectedHolderId();
            return id ? new HolderFinanceWindow(main.session(), id, main.selectedHolderName(), parent)
                      : nullptr;
        });
    main.registerWindow(
        u"MANUTENÇÃO/Inativar Titulares com Pendências"_s, [&main](QWidget* parent) -> QDialog* {
            BatchInactivationHooks hooks;
            // Moves the main window's selection to the holder the batch window picks.
            hooks.holderChosen = [&main](qint64 id) { main.selectHolder(id); };
            // As the login's cancel: no log clean-up and no backup on this way out.
            hooks.closeProgram = [&main] { main.leaveNow(); };
            return new BatchInactivationWindow(main.session(), std::move(hooks), parent);
        });
    // Holders of any status: the one chosen in the main window is found at once.
    main.registerWindow(u"MANUTENÇÃO/LGPD - Dados do Titular"_s, [&main](QWidget* parent) -> QDialog* {
        // Unlike the finance report, the id is passed as it stands; a zero selection still opens
        // the window.
        return new PersonalDataWindow(main.session(), main.selectedHolderId(), parent);
    });
    // The anonymisation window does not depend on the main window's selection.
    main.registerWindow(u"MANUTENÇÃO/LGPD - Anonimização de Ex-titulares"_s,
        [&s](QWidget* parent) -> QDialog* { return new AnonymisationWindow(s, parent); });
}

} // namespace zova
