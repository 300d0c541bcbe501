/*
 * Creates a new office's database from Path.ini without a window, and only when that database is
 * empty or not there yet. createDatabaseCommand runs its checks in a fixed order: ini file
 * present, settings readable, database named, server reachable, database state. Each refusal
 * returns its own exit code, and the command only appends text to `out` and `err`.
 * runCreateDatabaseCommand picks the ini path, calls it and prints both buffers. Ready and
 * Incomplete databases return before createOfficeDatabase is reached.
 */
#include "app/create_database_command.h"

#include "app/command_line.h"
#include "app/config.h"
#include "app/station_config.h"
#include "core/data_folders.h"
#include "core/path_ini.h"
#include "db/office_database.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Describes the server for the report. It uses the socket path when one is set, otherwise
// host:port, with localhost and 3306 (the MariaDB default port) in place of empty values; host
// empty and port 0 give "localhost:3306".
QString serverText(const ConnectionParams& p)
{
    const QString where = !p.socket.isEmpty()
        ? p.socket
        : u"%1:%2"_s.arg(p.host.isEmpty() ? u"localhost"_s : p.host).arg(p.port ? p.port : 3306);
    return u"Servidor %1, usuário \"%2\", base de dados \"%3\".\n"_s.arg(where, p.user, p.database);
}
} // namespace

int createDatabaseCommand(const QString& iniPath, QString& out, QString& err)
{
    const QString shown = QDir::toNativeSeparators(iniPath);
    // A missing file gets its own hint about the example file and --ini, while sharing kExitNoIni
    // with unreadable settings.
    if (!QFileInfo(iniPath).isFile()) {
        err += u"Path.ini não encontrado: %1. Escreva-o (há um exemplo comentado, Path.ini.example, "
               "entre os arquivos do programa) ou indique-o com --ini.\n"_s.arg(shown);
        return kExitNoIni;
    }
    const PathIni ini(iniPath);
    ConnectionParams params;
    try {
        params = connectionParams(ini);
    } catch (const ConfigError& e) {
        err += e.message() + u'\n';
        return kExitNoIni;
    }
    // An empty Database key leaves nothing to inspect or create, so it is refused as a
    // configuration problem before any connection is tried.
    if (params.database.isEmpty()) {
        err += u"%1 não informa a base de dados (chave \"Database\" da seção [Conexao]).\n"_s.arg(shown);
        return kExitNoIni;
    }
    // Written before connecting, so even a connection failure leaves on stdout the settings that
    // were tried.
    out += u"Path.ini: "_s + shown + u'\n' + serverText(params);

    Connection conn;
    OfficeDatabaseState state;
    try {
        // Only DbError is turned into kExitNoServer here; any other exception goes on to the
        // caller.
        state = openOfficeDatabase(conn, params);
    } catch (const DbError& e) {
        err += u"Não foi possível conectar: "_s + databaseFailureText(e, params) + u'\n';
        return kExitNoServer;
    }
    using Kind = OfficeDatabaseState::Kind;
    // Ready and Incomplete stop with nothing changed, Ready reported on `out` as its own exit code
    // rather than as an error. Empty and Missing fall through to creation.
    switch (state.kind) {
    case Kind::Ready:
        out += u"A base de dados \"%1\" já tem as tabelas do ZOVA; nada foi alterado.\n"_s.arg(
            params.database);
        return kExitAlreadyOffice;
    case Kind::Incomplete:
        err += u"A base de dados \"%1\" %2; nada foi alterado. Tabelas que faltam: %3.\n"_s.arg(
            params.database,
            state.holdsOfficeTables ? u"tem apenas parte das tabelas do ZOVA"_s
                                    : u"já tem outras tabelas e nenhuma do ZOVA"_s,
            state.missingTables.join(u", "_s));
        return kExitNotOffice;
    case Kind::Empty:
        out += u"A base de dados \"%1\" existe e está vazia.\n"_s.arg(params.database);
        break;
    case Kind::Missing:
        out += u"A base de dados \"%1\" não existe no servidor.\n"_s.arg(params.database);
        break;
    }
    OfficeCreation made;
    try {
        made = createOfficeDatabase(conn, params);
    } catch (const OfficeSetupError& e) {
        // Carriage returns in the setup message become newlines, so each part prints on its own
        // line.
        err += QString(e.message()).replace(u'\r', u'\n') + u'\n';
        return kExitCreationFailed;
    }
    // databaseCreated tells a database made here apart from the empty one that was found.
    if (made.databaseCreated)
        out += u"Base de dados \"%1\" criada (utf8mb4).\n"_s.arg(params.database);
    out += u"Tabelas criadas (%1): %2.\n"_s.arg(made.tables.size()).arg(made.tables.join(u", "_s));
    out += u"Parâmetros: inativação de inadimplentes após %1 dias, carência do plano de %2 dias.\n"_s
               .arg(kNewOfficeInativarDias)
               .arg(kNewOfficeCarenciaDias);
    out += u"Nenhum usuário cadastrado ainda: ao abrir o ZOVA, a janela de acesso oferece "
           "\"Cadastrar Primeiro Usuário\".\n"_s;
    return kExitOk;
}

int runCreateDatabaseCommand(const QString& iniPath)
{
    QString out;
    QString err;
    // An empty path falls back to defaultIniPath().
    const int code = createDatabaseCommand(iniPath.isEmpty() ? defaultIniPath() : iniPath, out, err);
    // stdout is written and flushed before stderr, so the report comes before the error when both
    // reach the same terminal.
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    if (!err.isEmpty()) {
        // The prefix goes once before the whole error text, so only its first line carries it.
        std::fputs((u"zova: "_s + err).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    return code;
}

} // namespace zova
