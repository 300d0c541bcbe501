#include "db/schema.h"

#include "db/connection.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace zova {

QStringList schemaStatements()
{
    QStringList statements;
    QString current;
    const QStringList lines = QString::fromUtf8(schemaSql()).split(u'\n');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    return statements;
}

void applySchema(Connection& conn)
{
    for (const QString& statement : schemaStatements())
        conn.exec(statement);
}

namespace {

// Tables without a primary key (booklets, operators, parameters, ...) get an invisible
// auto-increment one: a replicating cluster needs a key on every table, and an invisible column
// is left out of `select *` and of positional `insert into t values (...)`, so older programs and
// the stored column order are unaffected.
void addMissingPrimaryKeys(Connection& conn)
{
    const ResultSet missing = conn.query(
        u"select t.table_name from information_schema.tables t where t.table_schema = database() "
        u"and t.table_type = 'BASE TABLE' and not exists (select 1 from information_schema.table_constraints "
        u"k "
        u"where k.table_schema = t.table_schema and k.table_name = t.table_name "
        u"and k.constraint_type = 'PRIMARY KEY')"_s);
    for (int r = 0; r < missing.rowCount(); ++r) {
        conn.exec(u"alter table ? add column chave BIGINT NOT NULL AUTO_INCREMENT INVISIBLE, "
                  u"add primary key (chave)"_s,
            { SqlName { missing.text(r, 0) } });
    }
}

// Each table's secondary keys as schema.sql declares them: "KEY name (columns)".
QList<std::pair<QString, QString>> declaredKeys(const QString& createTable)
{
    QList<std::pair<QString, QString>> keys;
    static const QRegularExpression key(
        u"^\\s*KEY\\s+(\\w+)\\s*(\\(.*\\))\\s*,?\\s*$"_s, QRegularExpression::MultilineOption);
    for (const auto& m : key.globalMatch(createTable))
        keys.append({ m.captured(1), m.captured(2) });
    return keys;
}

// Keys the reports and look-ups rely on, added where an older database lacks them. InnoDB adds
// them in place, so other workstations go on working while a large table is indexed.
void addMissingKeys(Connection& conn)
{
    const ResultSet tableRows = conn.query(
        u"select lower(table_name) from information_schema.tables where table_schema = database()"_s);
    QSet<QString> tables;
    for (int r = 0; r < tableRows.rowCount(); ++r)
        tables.insert(tableRows.text(r, 0));
    const ResultSet present = conn.query(u"select lower(table_name), lower(index_name) from "
                                         u"information_schema.statistics where table_schema = database()"_s);
    QSet<QString> indexes;
    for (int r = 0; r < present.rowCount(); ++r)
        indexes.insert(present.text(r, 0) + u'.' + present.text(r, 1));
    static const QRegularExpression createTable(u"^CREATE TABLE (\\w+)"_s);
    for (const QString& statement : schemaStatements()) {
        const auto table = createTable.match(statement);
        if (!table.hasMatch())
            continue;
        const QString name = table.captured(1).toLower();
        if (!tables.contains(name))
            continue;
        QStringList additions;
        for (const auto& [key, columns] : declaredKeys(statement)) {
            if (!indexes.contains(name + u'.' + key.toLower()))
                additions << u"add key "_s + key + u' ' + columns;
        }
        if (additions.isEmpty())
            continue;
        try {
            conn.exec(u"alter table "_s + name + u' ' + additions.join(u", "_s));
        } catch (const DbError& e) {
            // Another workstation starting at the same moment added it first.
            if (e.code() != 1061)
                throw;
        }
    }
}

// Tables this program added to the office's database are created where missing; any other missing
// table stays missing, as before.
void addMissingTables(Connection& conn)
{
    // One look-up for all of them: a database that has them takes no statement more per table.
    const ResultSet present = conn.query(u"select lower(table_name) from information_schema.tables where "
                                         u"table_schema = database()"_s);
    QSet<QString> have;
    for (int r = 0; r < present.rowCount(); ++r)
        have.insert(present.text(r, 0));
    static const QRegularExpression createTable(u"^CREATE TABLE (\\w+)"_s);
    for (const QString& statement : schemaStatements()) {
        const auto table = createTable.match(statement);
        if (table.hasMatch() && isAddedByProgram(table.captured(1))
            && !have.contains(table.captured(1).toLower()))
            conn.exec(u"CREATE TABLE IF NOT EXISTS "_s + statement.mid(table.capturedStart(1)));
    }
}

} // namespace

bool isAddedByProgram(const QString& table)
{
    const QString t = table.toLower();
    return t == u"vez"_s || t == u"gravacao"_s || t == u"pix_recebido"_s || t == u"pix_conciliacao"_s;
}

void upgradeSchema(Connection& conn)
{
    addMissingTables(conn);
    addMissingPrimaryKeys(conn);
    // `log`.`acao` was VARCHAR(500): a long history note or external receipt lost its entry.
    const ResultSet acao = conn.query(u"select data_type from information_schema.columns where table_schema "
                                      u"= database() and table_name = 'log' and column_name = 'acao'"_s);
    if (!acao.isEmpty() && acao.text(0, 0).compare(u"varchar"_s, Qt::CaseInsensitive) == 0)
        conn.exec(u"alter table log modify acao MEDIUMTEXT NULL"_s);
    addMissingKeys(conn);
    // Marks of connections closed long ago; an open one rewrites its row with each transaction.
    // Housekeeping only: an account that may not delete leaves them.
    try {
        conn.exec(u"delete from gravacao where dia < ?"_s, { QDate::currentDate().addDays(-60) });
    } catch (const DbError&) {
    }
}

} // namespace zova
