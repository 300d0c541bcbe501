/*
 * Restores a backup into an office database by loading it into a side database and swapping the
 * tables in. restoreBackup checks the dump, connects without a database, takes the RestoreLock and
 * refuses while other workstations are connected. RestoreRun then loads the dump into
 * <office>_restauro, checks and upgrades its schema, and in swap moves the office's tables to
 * <office>_antes_<start time> and the new ones into the office in one RENAME TABLE. Triggers,
 * views and routines are read with SHOW CREATE and made again in their new database. RestoreRun's
 * flags record how far swap got, so undo reverses only those steps.
 */
#include "app/database_restore.h"

#include "app/online_backup.h"
#include "app/workstations.h"
#include "db/office_database.h"
#include "db/schema.h"

#include <QDebug>
#include <memory>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
QString ident(QString name)
{
    // Backquotes inside the name are doubled: a`b becomes `a``b`.
    return u'`' + name.replace(u'`', u"``"_s) + u'`';
}

QString qualified(const QString& database, const QString& name)
{
    return ident(database) + u'.' + ident(name);
}

QStringList column(const ResultSet& rs, int col = 0)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, col);
    return out;
}

// Only base tables; views are handled as objects by objectsOf.
QStringList tablesOf(Connection& c, const QString& database)
{
    return column(c.query(u"select table_name from information_schema.tables where table_schema = ? "
                          u"and table_type = 'BASE TABLE' order by table_name"_s,
        { database }));
}

// A trigger, view or routine as SHOW CREATE gives it, to be made again elsewhere: triggers
// cannot follow their table to another database, nor views move there.
struct DbObject {
    QString kind; // TRIGGER, VIEW, PROCEDURE, FUNCTION
    QString name;
    QString sqlMode;
    QString statement;
};

// Routines come first, then views by name, then triggers by table and action order, so a table's
// triggers are made again in firing order. SHOW CREATE gives sql_mode and statement in columns 1
// and 2 for routines and triggers, while views have no sql_mode and their statement sits in column
// 1.
QList<DbObject> objectsOf(Connection& c, const QString& database)
{
    QList<DbObject> out;
    const ResultSet routines = c.query(
        u"select routine_type, routine_name from information_schema.routines where routine_schema = ?"_s,
        { database });
    for (int r = 0; r < routines.rowCount(); ++r) {
        // routine_type is upper-cased to build the SHOW CREATE and later the DROP statement.
        const QString kind = routines.text(r, 0).toUpper();
        const ResultSet def
            = c.query(u"show create "_s + kind + u' ' + qualified(database, routines.text(r, 1)));
        out.append({ kind, routines.text(r, 1), def.text(0, 1), def.text(0, 2) });
    }
    const ResultSet views = c.query(
        u"select table_name from information_schema.views where table_schema = ? order by table_name"_s,
        { database });
    for (int r = 0; r < views.rowCount(); ++r) {
        const ResultSet def = c.query(u"show create view "_s + qualified(database, views.text(r, 0)));
        out.append({ u"VIEW"_s, views.text(r, 0), {}, def.text(0, 1) });
    }
    const ResultSet triggers = c.query(u"select trigger_name from information_schema.triggers where "
                                       u"trigger_schema = ? order by event_object_table, action_order"_s,
        { database });
    for (int r = 0; r < triggers.rowCount(); ++r) {
        const ResultSet def = c.query(u"show create trigger "_s + qualified(database, triggers.text(r, 0)));
        out.append({ u"TRIGGER"_s, triggers.text(r, 0), def.text(0, 1), def.text(0, 2) });
    }
    return out;
}

void dropObjects(Connection& c, const QString& database, const QList<DbObject>& objects, bool triggersOnly)
{
    for (const DbObject& o : objects) {
        // With triggersOnly, only triggers are dropped, leaving views and routines in place.
        if (!triggersOnly || o.kind == u"TRIGGER"_s)
            c.exec(u"drop "_s + o.kind + u" if exists "_s + qualified(database, o.name));
    }
}

// Makes `objects`, read from database `from`, in `database`; views that use other views wait
// for them.
void createObjects(Connection& c, const QString& database, const QList<DbObject>& objects,
    const QString& from, bool triggersOnly = false)
{
    // Switching to the target makes unqualified names in the statements resolve there; the
    // session's sql_mode is read to be put back at the end.
    c.exec(u"use "_s + ident(database));
    const QString mode = c.query(u"select @@session.sql_mode"_s).text(0, 0);
    QList<DbObject> pending;
    for (const DbObject& o : objects) {
        if (!triggersOnly || o.kind == u"TRIGGER"_s)
            pending << o;
    }
    while (!pending.isEmpty()) {
        QList<DbObject> later;
        QString lastError;
        for (const DbObject& o : std::as_const(pending)) {
            QString statement = o.statement;
            // References qualified with the source database point at the target instead, e.g.
            // `a`.`t` becomes `b`.`t`.
            statement.replace(ident(from) + u'.', ident(database) + u'.');
            try {
                // Each object is made under the sql_mode it was defined with; views carry none and
                // get the session's.
                c.exec(u"set session sql_mode = ?"_s, { o.sqlMode.isEmpty() ? mode : o.sqlMode });
                c.exec(statement);
            } catch (const DbError& e) {
                // Only a view can wait for a later round; any other failure ends at once.
                if (o.kind != u"VIEW"_s)
                    throw;
                later << o;
                lastError = e.message();
            }
        }
        // A round with no progress means the views left cannot be made, so the last error is
        // thrown rather than looping. For a view A over a view B listed first, round one defers A
        // and makes B, and round two makes A.
        if (later.size() == pending.size())
            throw DbError(0, lastError);
        pending = later;
    }
    c.exec(u"set session sql_mode = ?"_s, { mode });
}

// Builds the "from to to" pairs that one RENAME TABLE takes, so every table moves in a single
// statement.
QString renameAll(const QStringList& tables, const QString& from, const QString& to)
{
    QStringList pairs;
    for (const QString& t : tables)
        pairs << qualified(from, t) + u" to "_s + qualified(to, t);
    return pairs.join(u", "_s);
}

QString unchanged(const QString& office)
{
    return u"A base de dados \""_s + office + u"\" não foi alterada."_s;
}

// One restore; undo() puts back what run() did so far.
class RestoreRun {
public:
    // Both side names are fixed here, the safety one from the request's start time, so run and
    // undo always agree on them.
    RestoreRun(Connection& c, const RestoreRequest& r, RestoreLock& lock)
        : m_c(c)
        , m_r(r)
        , m_lock(lock)
        , m_office(r.params.database)
        , m_fresh(newDatabaseName(m_office))
        , m_safety(safetyDatabaseName(m_office, r.start))
    {
    }

    // load, check and swap must run in this order. A failed drop of m_fresh is only logged, and
    // the restore still counts as done.
    QString run()
    {
        load();
        check();
        swap();
        // Only what the backup held besides tables is left there.
        dropQuietly(m_fresh);
        return m_safety;
    }

    QString undo();

private:
    void load();
    void check();
    void swap();
    void createDatabase(const QString& name);
    bool dropQuietly(const QString& name);

    // m_r and m_lock are references, so the request and the lock must outlive the run.
    Connection& m_c;
    const RestoreRequest& m_r;
    RestoreLock& m_lock;
    const QString m_office;
    const QString m_fresh;
    const QString m_safety;
    QList<DbObject> m_officeObjects;
    QList<DbObject> m_freshObjects;
    // Progress flags read by undo: safety database made, office triggers dropped, tables swapped,
    // office objects copied into the safety database.
    bool m_safetyMade = false;
    bool m_triggersDropped = false;
    bool m_swapped = false;
    bool m_officeObjectsReplaced = false;
};

void RestoreRun::createDatabase(const QString& name)
{
    // The new database takes the office's character set and collation, or utf8mb4 when the office
    // does not exist.
    const ResultSet cs = m_c.query(u"select default_character_set_name, default_collation_name from "
                                   u"information_schema.schemata where schema_name = ?"_s,
        { m_office });
    const QString charset = cs.isEmpty() ? u"utf8mb4"_s : cs.text(0, 0);
    const QString collation = cs.isEmpty() ? u"utf8mb4_general_ci"_s : cs.text(0, 1);
    m_c.exec(
        u"create database "_s + ident(name) + u" character set "_s + charset + u" collate "_s + collation);
}

bool RestoreRun::dropQuietly(const QString& name)
{
    try {
        m_c.exec(u"drop database if exists "_s + ident(name));
        return true;
    } catch (const DbError& e) {
        qWarning().noquote() << "Restauração: não foi possível apagar" << name << e.message();
        return false;
    }
}

void RestoreRun::load()
{
    // Left by a restore cut off before it could clean up: never part of the office's data.
    m_c.exec(u"drop database if exists "_s + ident(m_fresh));
    createDatabase(m_fresh);
    // The request's settings with only the database changed, so the client loads straight into
    // m_fresh.
    ConnectionParams target = m_r.params;
    target.database = m_fresh;
    restoreDatabase(target, m_r.file, m_r.progress, m_r.programFolder, m_r.optionFolder, m_r.password);
}

void RestoreRun::check()
{
    // Names are compared ignoring case, and tables beyond the office's own are allowed.
    const QStringList present = tablesOf(m_c, m_fresh);
    QStringList missing;
    for (const QString& t : officeTableNames()) {
        if (!present.contains(t, Qt::CaseInsensitive))
            missing << t;
    }
    if (!missing.isEmpty())
        throw DumpError(
            u"O arquivo não é um backup do sistema: faltam as tabelas "_s + missing.join(u", "_s));
    // A backup of an older installation gets what this one adds, as at start-up.
    m_c.exec(u"use "_s + ident(m_fresh));
    // The session is in m_fresh, so upgradeSchema works on the loaded tables.
    upgradeSchema(m_c);
}

void RestoreRun::swap()
{
    // MariaDB limits database names to 64 characters; checked before anything is made.
    if (m_safety.size() > 64)
        throw DumpError(u"O nome da base de dados é longo demais para guardar a cópia de segurança \""_s
            + m_safety + u"\""_s);
    createDatabase(m_safety);
    m_safetyMade = true;
    m_officeObjects = objectsOf(m_c, m_office);
    m_freshObjects = objectsOf(m_c, m_fresh);
    // The backup's triggers leave m_fresh now; they are made again in the office after the rename,
    // as m_freshObjects.
    dropObjects(m_c, m_fresh, m_freshObjects, true);
    // A session lost meanwhile lost the lock too: whoever came in then must be out again.
    m_lock.ensureHeld();
    // The check restoreBackup made, done again under the lock just before the office changes.
    if (const QStringList others = otherWorkstations(m_c, m_office, m_r.ownConnectionId); !others.isEmpty())
        throw WorkstationsConnected(others);
    // Set before the drop, so a failure part way through still makes undo put the office's
    // triggers back.
    m_triggersDropped = true;
    dropObjects(m_c, m_office, m_officeObjects, true);
    const QStringList officeTables = tablesOf(m_c, m_office);
    const QStringList freshTables = tablesOf(m_c, m_fresh);
    QStringList pairs;
    // An office with no tables only receives the fresh ones.
    if (!officeTables.isEmpty())
        pairs << renameAll(officeTables, m_office, m_safety);
    pairs << renameAll(freshTables, m_fresh, m_office);
    try {
        m_c.exec(u"rename table "_s + pairs.join(u", "_s));
    } catch (const DbError&) {
        // All or nothing; a link lost meanwhile leaves the outcome to be read.
        if (tablesOf(m_c, m_fresh).size() == freshTables.size())
            throw;
    }
    m_swapped = true;
    // The office's objects are copied before they are dropped: what cannot be made again (a
    // definer this account may not name) stops the restore with nothing lost.
    createObjects(m_c, m_safety, m_officeObjects, m_office);
    // From here the office's views and routines exist in the safety database, so the office's
    // copies are dropped to make room for the backup's.
    m_officeObjectsReplaced = true;
    dropObjects(m_c, m_office, m_officeObjects, false);
    createObjects(m_c, m_office, m_freshObjects, m_fresh);
}

QString RestoreRun::undo()
{
    // Each branch reverses swap's steps; any failure returns a message saying which database holds
    // which data.
    try {
        if (m_swapped) {
            // Until replaced, the office's views and routines are still in place.
            dropObjects(m_c, m_office, objectsOf(m_c, m_office), !m_officeObjectsReplaced);
            // The safety database's objects go too, so its tables can move back without them.
            dropObjects(m_c, m_safety, objectsOf(m_c, m_safety), false);
            const QStringList restored = tablesOf(m_c, m_office);
            const QStringList saved = tablesOf(m_c, m_safety);
            QStringList pairs;
            if (!restored.isEmpty())
                pairs << renameAll(restored, m_office, m_fresh);
            if (!saved.isEmpty())
                pairs << renameAll(saved, m_safety, m_office);
            // Tables return the way they came, the backup's to m_fresh and the saved ones to the
            // office, in one statement.
            m_c.exec(u"rename table "_s + pairs.join(u", "_s));
            m_swapped = false;
            // Before the copy, only the office's triggers were gone, so only they are made again;
            // after it, everything is.
            createObjects(m_c, m_office, m_officeObjects, m_office, !m_officeObjectsReplaced);
        } else if (m_triggersDropped) {
            // The tables never moved; only the dropped triggers need making again.
            createObjects(m_c, m_office, m_officeObjects, m_office, true);
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Restauração: não foi possível desfazer:" << backupFailureText(e);
        if (m_swapped)
            return u"Não foi possível desfazer a troca: a base de dados \""_s + m_office
                + u"\" está com os dados do backup e os dados anteriores estão guardados na base \""_s
                + m_safety + u"\". Chame o suporte antes de usar o sistema."_s;
        return u"Os dados da base de dados \""_s + m_office
            + u"\" não foram alterados, mas os seus gatilhos, visões ou rotinas não puderam ser recriados. "
              u"Chame o suporte."_s;
    }
    QString state = unchanged(m_office);
    if (!dropQuietly(m_fresh))
        state += u" A base temporária \""_s + m_fresh + u"\" não pôde ser apagada."_s;
    // Dropped only if this run made it; it holds no tables by now.
    if (m_safetyMade)
        dropQuietly(m_safety);
    return state;
}
} // namespace

QString newDatabaseName(const QString& office)
{
    return office + u"_restauro"_s;
}

QString safetyDatabaseName(const QString& office, const QDateTime& start)
{
    // The yyyyMMdd_HHmmss stamp gives restores started in different seconds different safety
    // names.
    return office + u"_antes_"_s + start.toString(u"yyyyMMdd_HHmmss"_s);
}

QString restoreBackup(const RestoreRequest& request)
{
    const QString office = request.params.database;
    Connection c;
    // The lock can only be taken once the connection is open, and it stays held until this
    // function returns.
    std::unique_ptr<RestoreLock> lock;
    QStringList others;
    try {
        checkRestorableDump(request.file, request.password);
        ConnectionParams server = request.params;
        // Connects without a database, since the restore creates and drops databases and the
        // office may not exist.
        server.database.clear();
        c.open(server);
        lock = std::make_unique<RestoreLock>(c, office);
        others = otherWorkstations(c, office, request.ownConnectionId);
    } catch (const std::exception& e) {
        // Any failure before the run touched anything is reported with the office as unchanged.
        throw RestoreError(backupFailureText(e), unchanged(office));
    }
    // Thrown outside the try, so the workstation list reaches the caller as itself.
    if (!others.isEmpty())
        throw WorkstationsConnected(others);
    RestoreRun run(c, request, *lock);
    try {
        return run.run();
    } catch (const WorkstationsConnected&) {
        run.undo();
        // WorkstationsConnected is rethrown as itself after undo, so the caller can list the
        // workstations; undo's message is not passed on.
        throw;
    } catch (const std::exception& e) {
        const QString cause = backupFailureText(e);
        // The caller gets both the cause and undo's account of where the data is.
        throw RestoreError(cause, run.undo());
    }
}

} // namespace zova
