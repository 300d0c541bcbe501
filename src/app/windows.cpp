/*
 * Wires up the main window. It builds the login hooks shared by the start-up login and "Trocar
 * Usuário", runs the start-up login, and registers every window group, two report windows and the
 * exit's log clean-up. Windows are registered under "MENU/Entry" keys, each with a factory lambda
 * that builds a dialog over the given parent. The lambdas capture the main window and the session
 * by reference, so both must outlive every registered factory.
 */
#include "app/windows.h"

#include "app/activity_log.h"
#include "app/activity_log_window.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "layouts/activity_log_report.h"
#include "layouts/report_output.h"
#include "reports/holder_list_windows.h"
#include "ui/session.h"

using namespace Qt::StringLiterals;

namespace zova {

namespace {
LoginHooks loginHooks(MainWindow& main)
{
    LoginHooks hooks;
    // Sets the operator caption and label. When the login runs outside standard mode, it also
    // shows the window normally and makes it fully opaque.
    hooks.enterProgram = [&main](bool standardMode) {
        main.setOperatorCaption();
        main.setOperatorLabel(main.session().operatorLabel());
        if (!standardMode) {
            main.showNormal();
            main.setWindowOpacity(1.0);
        }
    };
    // Cancelling the login ends the program without clean-up or backup.
    hooks.quitProgram = [&main] { main.leaveNow(); };
    hooks.launch = launchDetached;
    hooks.computerName = systemComputerName;
    // The computer name found by the login is shown on the main window's label.
    hooks.showComputer = [&main](const QString& name) { main.setComputerLabel(name); };
    return hooks;
}
} // namespace

bool showStartupLogin(MainWindow& main, const QString& lastAccess, const QString& hostLabel)
{
    bool cancelled = false;
    LoginHooks hooks = loginHooks(main);
    // At start-up, cancelling only sets the flag, so the program does not end from inside the
    // login and the caller decides what to do.
    hooks.quitProgram = [&cancelled] { cancelled = true; };
    LoginWindow login(main.session(), hooks, &main);
    login.setLastAccessText(lastAccess);
    login.setHostText(hostLabel);
    main.session().opener().exec(login);
    // False when the login was cancelled or closed without being accepted.
    return !cancelled && login.result() == QDialog::Accepted;
}

void registerWindows(MainWindow& main)
{
    Session& session = main.session();
    main.addExitStep([&session] { return LimpaLog(session); });
    registerRegistrationWindows(main);
    registerEnrolmentFee(main);
    registerReportWindows(main);
    registerReceiptWindows(main);
    registerInstallmentMaintenance(main);
    registerStubPrints(main);
    registerBookletWindows(main);
    registerMaintenanceTools(main); // after the log clean-up: the exit trims the log, then backs up

    main.registerWindow(u"USUÁRIO/Trocar Usuário"_s, [&main](QWidget* parent) -> QDialog* {
        // Each "Trocar Usuário" builds fresh hooks, so cancelling there ends the program through
        // leaveNow.
        return new LoginWindow(main.session(), loginHooks(main), parent);
    });
    main.registerWindow(u"LOG/Atividades do Usuário"_s, [&session](QWidget* parent) -> QDialog* {
        auto* window = new ActivityLogWindow(session, {}, parent);
        // The hook captures the window it is set on, so the report is presented over that window.
        // The fourth string argument is ignored.
        window->setPrintHook([&session, window](const ResultSet& rows, const QString& title,
                                 const QString& footerLeft, const QString&) {
            const ReportDocument doc
                = activityLogReport(rows, title, footerLeft, session.operatorLabel(), session.clock().now());
            defaultReportOutput(session.dialogs())->present(doc, window);
        });
        return window;
    });
    main.registerWindow(u"RELATÓRIO/Titulares"_s,
        [&session](QWidget* parent) -> QDialog* { return new HoldersReportWindow(session, parent); });
    main.registerWindow(u"RELATÓRIO/Titulares - Utilizaram Plano"_s,
        [&session](QWidget* parent) -> QDialog* { return new HoldersUsedPlanReportWindow(session, parent); });
}

} // namespace zova
