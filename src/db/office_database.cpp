/*
 * Sorts an office database into a state and creates a new one on a Connection. The table names
 * come from the schema's CREATE TABLE statements, split into the office's own tables and the ones
 * the program adds at connect. inspectOfficeDatabase compares those names with information_schema
 * and reports Empty, Ready or Incomplete; openOfficeDatabase also reports Missing when the server
 * rejects only the database name. createOfficeDatabase expects a connection found Empty or
 * Missing. It records each database or table it makes in an OfficeCreation, so that on a DbError
 * undo drops exactly those and failureText tells the operator what is left.
 */
#include "db/office_database.h"

#include "db/schema.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

constexpr unsigned kUnknownDatabase = 1049; // ER_BAD_DB_ERROR

// Added by the program itself to any office database it connects to (see upgradeSchema): an
// older office lacks them, and an empty database may hold them from an older start-up.
bool isAddedAtConnect(const QString& table)
{
    return isAddedByProgram(table);
}

QString createdTable(const QString& statement)
{
    // Anchored at the start, so only statements that begin with CREATE TABLE yield a name; any
    // other statement gives the empty text. The name is lowered to match the lower(table_name)
    // sets built from information_schema.
    static const QRegularExpression createTable(u"^CREATE TABLE (\\w+)"_s);
    const auto match = createTable.match(statement);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The database name comes from Path.ini and may hold characters a plain name does not.
QString quotedName(const QString& name)
{
    // Doubling each backtick keeps the name one identifier: a`b becomes `a``b`.
    QString quoted = name;
    quoted.replace(u'`', u"``"_s);
    return u'`' + quoted + u'`';
}

QSet<QString> tablesOf(Connection& conn)
{
    const ResultSet rows = conn.query(
        u"select lower(table_name) from information_schema.tables where table_schema = database()"_s);
    QSet<QString> tables;
    for (int r = 0; r < rows.rowCount(); ++r)
        tables.insert(rows.text(r, 0));
    return tables;
}

bool databaseExists(Connection& conn, const QString& name)
{
    return !conn.query(
                    u"select schema_name from information_schema.schemata where schema_name = ?"_s, { name })
                .isEmpty();
}

ConnectionParams withoutDatabase(ConnectionParams params)
{
    // With no database, open reaches only the server, which works while the database does not
    // exist yet or is about to be dropped.
    params.database.clear();
    return params;
}

// Takes away what a failed creation made; the empty text when that worked, else why not.
QString undo(Connection& conn, const ConnectionParams& params, const OfficeCreation& made)
{
    // Nothing was made, so the connection is not touched at all.
    if (!made.databaseCreated && made.tables.isEmpty())
        return {};
    try {
        // The failure may have closed the connection. The reopen goes without a database when the
        // database itself is to be dropped.
        if (!conn.isOpen())
            conn.open(made.databaseCreated ? withoutDatabase(params) : params);
        // Dropping the database takes its tables with it. Tables are dropped one by one only when
        // the database existed before.
        if (made.databaseCreated) {
            conn.exec(u"DROP DATABASE IF EXISTS "_s + quotedName(params.database));
        } else {
            QStringList names;
            for (const QString& table : made.tables)
                names << quotedName(table);
            conn.exec(u"DROP TABLE IF EXISTS "_s + names.join(u", "_s));
        }
        return {};
    } catch (const DbError& e) {
        // Returned rather than thrown, so the caller can report both the creation error and this
        // one.
        return e.message();
    }
}

QString failureText(const QString& error, const ConnectionParams& params, const OfficeCreation& made,
    const QString& undoError)
{
    QString text = u"Não foi possível criar a base de dados do escritório. Erro: "_s + error + u"."_s;
    if (undoError.isEmpty()) {
        // Undo worked, or there was nothing to undo.
        if (made.databaseCreated || !made.tables.isEmpty())
            text += u"\rO que já tinha sido criado foi desfeito: a base de dados ficou como estava."_s;
        else
            text += u"\rNada foi criado."_s;
        return text;
    }
    // When undo fails, the text names what the operator must delete by hand.
    text += u"\rTambém não foi possível desfazer o que foi criado ("_s + undoError + u"). "_s;
    if (made.databaseCreated)
        text += u"Apague a base de dados \"%1\" antes de tentar de novo."_s.arg(params.database);
    else
        text += u"Apague as tabelas %1 da base de dados \"%2\" antes de tentar de novo."_s.arg(
            made.tables.join(u", "_s), params.database);
    return text;
}

} // namespace

QStringList officeTableNames()
{
    QStringList names;
    for (const QString& statement : schemaStatements()) {
        const QString table = createdTable(statement);
        if (!table.isEmpty() && !isAddedAtConnect(table))
            names << table;
    }
    return names;
}

QStringList addedTableNames()
{
    QStringList names;
    for (const QString& statement : schemaStatements()) {
        const QString table = createdTable(statement);
        if (!table.isEmpty() && isAddedAtConnect(table))
            names << table;
    }
    return names;
}

OfficeDatabaseState inspectOfficeDatabase(Connection& conn)
{
    const QSet<QString> present = tablesOf(conn);
    OfficeDatabaseState state;
    // all_of is true on an empty set. A database with no tables, or with only the tables added at
    // connect, is therefore Empty.
    const bool empty
        = std::all_of(present.begin(), present.end(), [](const QString& t) { return isAddedAtConnect(t); });
    if (empty) {
        state.kind = OfficeDatabaseState::Kind::Empty;
        return state;
    }
    // officeTableNames keeps schema order, so missingTables does too.
    for (const QString& table : officeTableNames()) {
        if (present.contains(table))
            state.holdsOfficeTables = true;
        else
            state.missingTables << table;
    }
    // Incomplete also covers a database that holds only unrelated tables, where holdsOfficeTables
    // stays false.
    state.kind = state.missingTables.isEmpty() ? OfficeDatabaseState::Kind::Ready
                                               : OfficeDatabaseState::Kind::Incomplete;
    return state;
}

OfficeDatabaseState openOfficeDatabase(Connection& conn, const ConnectionParams& params)
{
    try {
        conn.open(params);
    } catch (const DbError& e) {
        // Only an unknown database with a non-empty name becomes Missing. If the reopen without a
        // database fails too, its DbError propagates.
        if (e.code() != kUnknownDatabase || params.database.isEmpty())
            throw;
        // The server knows the user: only the database is not there yet.
        conn.open(withoutDatabase(params));
        OfficeDatabaseState state;
        state.kind = OfficeDatabaseState::Kind::Missing;
        return state;
    }
    return inspectOfficeDatabase(conn);
}

OfficeCreation createOfficeDatabase(Connection& conn, const ConnectionParams& params)
{
    // A name of only spaces is refused before the connection is touched.
    if (params.database.trimmed().isEmpty())
        throw OfficeSetupError(
            u"O Path.ini não informa a base de dados (chave \"Database\" da seção [Conexao])."_s);
    OfficeCreation made;
    try {
        // After openOfficeDatabase found Missing, the connection is already open without a
        // database.
        if (!conn.isOpen())
            conn.open(withoutDatabase(params));
        // An existing empty database is reused and databaseCreated stays false, so undo drops only
        // the tables, never the database.
        if (!databaseExists(conn, params.database)) {
            conn.exec(u"CREATE DATABASE "_s + quotedName(params.database)
                + u" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"_s);
            made.databaseCreated = true;
        }
        // On the database itself, so that a reconnect lands there too.
        conn.open(params);
        // The OfficeSetupError thrown here is not a DbError, so the handler below does not catch
        // it and no undo runs.
        if (inspectOfficeDatabase(conn).kind != OfficeDatabaseState::Kind::Empty) {
            // Someone else filled it meanwhile: theirs to keep.
            throw OfficeSetupError(
                u"A base de dados \"%1\" já não está vazia; nada foi criado."_s.arg(params.database));
        }
        const QSet<QString> present = tablesOf(conn);
        for (const QString& statement : schemaStatements()) {
            const QString table = createdTable(statement);
            // Skips the tables a previous start-up already added. Statements that are not CREATE
            // TABLE run every time and are not recorded.
            if (present.contains(table))
                continue;
            conn.exec(statement);
            if (!table.isEmpty())
                made.tables << table;
        }
        // The keys an upgraded database has, so a new office is the same as an older one.
        upgradeSchema(conn);
        // Inside the try, so a failure here also undoes everything made so far.
        conn.exec(u"insert into parametros (InativarDias, CarenciaDias) values (?, ?)"_s,
            { kNewOfficeInativarDias, kNewOfficeCarenciaDias });
    } catch (const DbError& e) {
        const QString undoError = undo(conn, params, made);
        throw OfficeSetupError(failureText(e.message(), params, made, undoError));
    }
    return made;
}

} // namespace zova
