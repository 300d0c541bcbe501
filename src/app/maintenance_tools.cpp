// The tools of the BACKUP, SUPORTE and CONTROLE menus, the administration windows and the
// backup of the exit.
#include "app/backups_window.h"
#include "app/curl_remote_office.h"
#include "app/import_tools.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/online_backup.h"
#include "app/operators_window.h"
#include "app/parameters_window.h"
#include "app/sql_command_window.h"
#include "app/support_tools.h"
#include "app/windows.h"
#include "ui/session.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Adapts the main window's message panel to the two callbacks the backup drives. The lambdas
// capture `main` by reference, so the returned panel is only usable while the window exists.
BackupPanel mainPanel(MainWindow& main)
{
    return { [&main](const QString& text) { main.showMessagePanel(text); },
        [&main](int afterMs) { main.hideMessagePanel(afterMs); } };
}

// From the menu the counter keeps working while the backup runs; the entry and the exit wait.
void backupFromMenu(MainWindow& main)
{
    // This menu path must stay identical to the one passed to registerAction in
    // registerMaintenanceTools.
    QAction* entry = main.menuAction(u"BACKUP/Efetuar Backup Online"_s);
    QPushButton* exit = main.exitButton();
    // With AllEvents the operator's clicks still reach the window. Disabling the entry and the
    // exit button keeps a second backup, or the exit backup, from starting while this one runs.
    entry->setEnabled(false);
    exit->setEnabled(false);
    // AllEvents overrides BKPOnline's default of excluding user input, so the counter stays usable
    // during the dump and the upload. The result is ignored because runOnlineBackup reports a
    // failure itself.
    BKPOnline(main.session(), mainPanel(main), QEventLoop::AllEvents);
    entry->setEnabled(true);
    exit->setEnabled(true);
}

// Logged before it opens, and shown over the main window without dimming it.
void showBackups(MainWindow& main)
{
    Session& session = main.session();
    session.GravaLog(u"VISUALIZOU BACKUPS ONLINE"_s);
    // The callback refreshes the main window's holder list, active count and selected holder;
    // BackupsWindow decides when to call it. The window is a local, so it exists only until this
    // function returns.
    BackupsWindow window(session, [&main] {
        main.reloadHolders();
        main.updateActiveCount();
        main.refreshSelectedHolder();
    });
    // The explicit cast gives nullptr the QWidget* type that openWindow's parent argument takes.
    session.openWindow(window, static_cast<QWidget*>(nullptr));
}

// An import tool with the record progress, the hourglass and its error box.
void runImport(MainWindow& main, void (*tool)(Connection&, const ImportProgress&))
{
    Session& session = main.session();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shows the progress as (1, 0) before the tool reports its first total.
    main.showRecordProgress(1, 0);
    try {
        // The tool receives the session's connection and a progress callback. Each report repaints
        // the counter and processes pending events except user input, so the window keeps drawing
        // while clicks and keys wait.
        tool(session.db(), [&main](int row, int total) {
            main.showRecordProgress(row, total);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        main.hideRecordProgress();
        session.dialogs().error(
            u"Erro"_s, u"Ocorreu um erro. Procedimento cancelado. Erro: "_s + e.message() + u"."_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    // After success the progress is hidden with an argument of 1200, unlike the error path, which
    // hides it with no argument.
    main.hideRecordProgress(1200);
}

// Support hooks: launchDetached to start programs, QDesktopServices to open a local folder with
// the system's file manager, and an empty third member. A fresh set is built for each action call.
SupportHooks systemHooks()
{
    return { launchDetached,
        [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }, {} };
}
} // namespace

// Windows are registered as factories that build a new dialog for a given parent; actions are
// registered as callbacks. All of them capture `main` or its session by reference, so both must
// outlive the menus.
void registerMaintenanceTools(MainWindow& main)
{
    Session& session = main.session();
    main.registerWindow(u"CADASTRO/Usuários"_s,
        [&session](QWidget* parent) -> QDialog* { return new OperatorsWindow(session, parent); });
    main.registerWindow(u"CADASTRO/Parâmetros"_s,
        [&session](QWidget* parent) -> QDialog* { return new ParametersWindow(session, parent); });
    main.registerWindow(u"SUPORTE/Linha de Comando"_s,
        [&session](QWidget* parent) -> QDialog* { return new SqlCommandWindow(session, parent); });

    main.registerAction(u"BACKUP/Efetuar Backup Online"_s, [&main] { backupFromMenu(main); });
    main.registerAction(u"BACKUP/Visualizar Backups Online"_s, [&main] { showBackups(main); });
    // A failed backup does not keep the program open.
    main.addExitStep([&main] {
        // Uses the default flags, so user input is held back while the exit backup runs.
        BKPOnline(main.session(), mainPanel(main));
        return true;
    });

    main.registerAction(
        u"SUPORTE/Verificar Atualizações"_s, [&main] { verificarAtualizacoes(main, systemHooks()); });
    main.registerAction(
        u"SUPORTE/Abrir Pasta do Sistema"_s, [&session] { abrirPastaDoSistema(session, systemHooks()); });
    main.registerAction(u"SUPORTE/Abrir Pasta da Base de Dados"_s,
        [&session] { abrirPastaDaBaseDeDados(session, systemHooks()); });
    // One CurlRemoteOffice is built from the session's ini when the action is registered. It is
    // shared into the lambda through shared_ptr, so every connection test reuses it and it lives
    // as long as the action does.
    auto remote = std::make_shared<CurlRemoteOffice>(session.ini());
    main.registerAction(u"SUPORTE/Testar Conexão"_s, [&main, remote] { testarConexao(main, *remote); });
    main.registerAction(
        u"CONTROLE/Ficha de Serviços"_s, [&session] { fichaDeServicos(session, systemHooks()); });
    // The three import tools share runImport's cursor, progress and error box; each is a plain
    // function taking the connection and the progress callback.
    main.registerAction(u"SUPORTE/Importar Endereço"_s, [&main] { runImport(main, importarEndereco); });
    main.registerAction(u"SUPORTE/Copiar ID"_s, [&main] { runImport(main, copiarId); });
    main.registerAction(u"SUPORTE/Gerar Pendentes"_s, [&main] { runImport(main, gerarPendentes); });
}

} // namespace zova
