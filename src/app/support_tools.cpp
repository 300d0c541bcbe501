/*
 * Implements the support menu's actions: asking before handing the program over to the updater,
 * opening the configured program and database folders, testing the remote connection, and starting
 * the service-sheet program. Anything that leaves the process, such as starting a program or
 * opening a folder, goes through SupportHooks. A non-empty programFolder in the hooks replaces the
 * executable's folder when the updater and "Servicos" are looked up. The update check and the two
 * folder actions write a line to the session's log through GravaLog; the connection test and the
 * service sheet do not.
 */
#include "app/support_tools.h"

#include "app/config.h"
#include "app/main_window.h"
#include "app/remote_office.h"
#include "app/startup.h"
#include "core/data_folders.h"
#include "ui/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
QString folderOf(const QString& configured)
{
    // Trims stray spaces from the ini value. On Windows it also turns backslashes into '/', so "
    // C:\Dados " becomes "C:/Dados".
    return QDir::fromNativeSeparators(configured.trimmed());
}
} // namespace

namespace {
QString programFolderOf(const SupportHooks& hooks)
{
    // An empty programFolder falls back to the running executable's folder.
    return hooks.programFolder.isEmpty() ? executableFolder() : hooks.programFolder;
}
} // namespace

QString servicesProgramPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    // The name is joined with '/', and only Windows adds ".exe".
    return programFolder + u"/Servicos.exe"_s;
#else
    return programFolder + u"/Servicos"_s;
#endif
}

bool verificarAtualizacoes(MainWindow& main, const SupportHooks& hooks)
{
    Session& session = main.session();
    // When the operator answers No, nothing else happens and the caller gets false.
    if (!session.dialogs().question(u"Verificar Atualizações"_s,
            u"O Sistema deverá ser fechado para que a atualização (caso exista) se inicie. Não se preocupe, "
            "cuidaremos de tudo para você. Deseja fechar o Sistema e verificar atualizações?\r\r"_s))
        return false;
    const QString updater = updaterPath(programFolderOf(hooks));
    if (!QFile::exists(updater)) {
        session.dialogs().error(
            u"Erro"_s, u"Atualizador não localizado. Entre em contao com o desenvolvedor.\r\r"_s);
        // The program still ends after the error, and the result is true because the operator
        // already agreed to close.
        main.leaveNow();
        return true;
    }
    // The launch hook is optional here: without it no updater starts, but the log line and the
    // exit still happen.
    if (hooks.launch)
        hooks.launch(updater);
    session.GravaLog(u"VERIFICOU ATUALIZAÇÕES"_s);
    main.leaveNow(); // without the log clean-up and the backup: the updater takes over
    return true;
}

void abrirPastaDoSistema(Session& session, const SupportHooks& hooks)
{
    hooks.openFolder(folderOf(session.ini().value(u"Caminhos"_s, u"CaminhoOp"_s)));
    session.GravaLog(u"ABRIU PASTA DO SISTEMA"_s);
}

void abrirPastaDaBaseDeDados(Session& session, const SupportHooks& hooks)
{
    // No separator is put between CaminhoDb and the database name, so the configured path must end
    // with one: "C:/Dados/" plus "base" gives "C:/Dados/base".
    hooks.openFolder(folderOf(session.ini().value(u"Caminhos"_s, u"CaminhoDb"_s)
        + session.ini().value(u"Conexao"_s, u"Database"_s).trimmed()));
    session.GravaLog(u"ABRIU PASTA DA BASE DE DADOS"_s);
}

bool testarConexao(MainWindow& main, RemoteOffice& remote)
{
    main.showMessagePanel(u"ABRINDO CONEXÃO..."_s);
    try {
        // Any std::exception from the test counts as a failure. The status label is marked not
        // connected, the panel shows the failure, and a warning follows before the panel is
        // hidden.
        remote.testConnection();
    } catch (const std::exception&) {
        main.setServerNotConnected();
        main.showMessagePanel(u"NÃO FOI POSSÍVEL CONECTAR COM O SERVIDOR!"_s);
        main.session().dialogs().warning(u"Atenção"_s,
            u"Não houve conexão com o Servidor de Dados. Entre imediatamente com contato com o suporte do "
            "sistema.\r\r"_s);
        main.hideMessagePanel();
        return false;
    }
    main.setServerLabel(remote.host());
    // The public address returned by verificaInternet is trimmed before it goes on the label.
    main.setAddressLabel(remote.verificaInternet().trimmed());
    main.showMessagePanel(u"CONEXÃO BEM SUCEDIDA COM O SERVIDOR!"_s);
    main.hideMessagePanel(2500);
    return true;
}

void fichaDeServicos(Session& session, const SupportHooks& hooks)
{
    const QString program = servicesProgramPath(programFolderOf(hooks));
    if (!QFile::exists(program)) {
        session.dialogs().error(u"Erro"_s,
            u"Arquivo de origem não localizado. Efetue nova tentiva, caso o erro persista entre em contao "
            u"com o "
            "desenvolvedor.\r\r"_s);
        return;
    }
    // Unlike the update check, this calls launch without testing that it is set, and it writes no
    // log line.
    hooks.launch(program);
}

} // namespace zova
