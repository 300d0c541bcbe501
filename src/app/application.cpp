#include "app/application.h"

#include "app/command_line.h"
#include "app/curl_remote_office.h"
#include "app/first_operator_dialog.h"
#include "app/guarded_application.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/station_config_dialog.h"
#include "app/windows.h"
#include "core/build_info.h"
#include "core/data_folders.h"
#include "ui/session.h"
#include "ui/style.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace zova {

int runApplication(QApplication& app)
{
    QApplication::setApplicationName(u"ZOVA"_s);
    QApplication::setApplicationVersion(QString::fromLatin1(zovaVersion()));
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(u"zova"_s);
    // Qt has taken its own options (-platform …) off the line by now.
    const CommandLine line = parseCommandLine(QCoreApplication::arguments());
    if (line.action != CommandLine::Action::Run)
        return answerCommandLine(line);
    installPortugueseTranslations();
    applyZovaStyle(app);

    QtDialogs dialogs;
    QString iniPath = line.iniFile.isEmpty() ? defaultIniPath() : line.iniFile;
    if (!QFileInfo::exists(iniPath)) {
        // A new workstation: ask where the office is rather than fail on empty settings.
        StationConfigDialog config(dialogs, line.iniFile.isEmpty() ? newIniPath() : line.iniFile);
        if (config.exec() != QDialog::Accepted)
            return 0;
        iniPath = config.iniPath();
    }
    PathIni ini(iniPath);
    Connection connection;
    SystemClock clock;
    ModalWindowOpener opener;
    Session session(connection, ini, clock, dialogs, opener);

    MainWindow main(session);
    session.setMainWindow(&main);
    dialogs.setParent(&main);
    // Until the boxes are gone with this scope.
    const struct GuardedBoxes {
        GuardedApplication* app;
        ~GuardedBoxes()
        {
            if (app)
                app->setDialogs(nullptr);
        }
    } guardedBoxes { dynamic_cast<GuardedApplication*>(&app) };
    if (guardedBoxes.app)
        guardedBoxes.app->setDialogs(&dialogs);
    CurlRemoteOffice remote(ini);

    Startup::Steps steps;
    steps.openDataSets = [&] { main.openDataSets(); };
    steps.login = [&](const QString& lastAccess, const QString& hostLabel) {
        return showStartupLogin(main, lastAccess, hostLabel);
    };
    steps.afterLogin = [&] { main.updateActiveCount(); };
    steps.launch = [](const QString& program) { return QProcess::startDetached(program, {}); };
    steps.firstOperator = [&] {
        FirstOperatorDialog first(session, &main);
        session.opener().exec(first);
    };
    Startup startup(session, remote, main, std::move(steps));

    if (!startup.create())
        return 0;
    registerWindows(main);
    main.show();
    if (!startup.show())
        return 0;
    // A new office is asked for its first collector, seller, plan and holder as soon as it is in,
    // not only when the window manager next hands the activation back.
    QMetaObject::invokeMethod(&main, &MainWindow::firstRunCheck, Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace zova
