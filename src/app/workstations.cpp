/*
 * Tracks which workstations use a database through the server's named-lock functions get_lock,
 * is_free_lock, is_used_lock and release_lock. announceWorkstation claims one of kWorkstationSlots
 * slot locks for the session. otherWorkstations reads the slot holders back and turns them into
 * host names. RestoreLock holds a per-database restore lock, and announceWorkstation checks it
 * only after taking a slot. Every name comes from lockStem, so all workstations that give the same
 * database name share the same locks.
 */
#include "app/workstations.h"

#include "db/connection.h"

#include <QCryptographicHash>
#include <vector>

using namespace Qt::StringLiterals;

namespace zova {

namespace {
// Lock names are server-wide: they carry the database's name (a digest of a long one).
QString lockStem(const QString& database)
{
    const QString name = database.trimmed().toLower();
    // The name is trimmed and lowercased, so "Zova " and "zova" share locks. Names longer than 40
    // characters become a 32-character hex MD5. This keeps the longest name, "zova_estacao_" (13)
    // + 40 + "_63" (3) = 56, under the server's 64-character lock-name limit.
    if (name.size() <= 40)
        return name;
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString databaseOf(Connection& db)
{
    const QString name = db.params().database;
    // When the connection parameters name no database, the server's current database is used. If
    // that is empty too, announceWorkstation does nothing.
    return name.isEmpty() ? db.query(u"select database()"_s).text(0, 0) : name;
}

// One query over every slot: `function`(slot) for each.
ResultSet overSlots(Connection& db, const QString& database, const QString& function)
{
    QString sql = u"select "_s;
    std::vector<SqlValue> names;
    for (int slot = 0; slot < kWorkstationSlots; ++slot) {
        // With "is_free_lock" this builds "select is_free_lock(?), is_free_lock(?), ..." with one
        // column per slot, so the query returns 64 columns in a single row.
        sql += (slot ? u", "_s : QString()) + function + u"(?)"_s;
        names.emplace_back(workstationLockName(database, slot));
    }
    return db.query(db.compose(sql, names));
}
} // namespace

QString workstationLockName(const QString& database, int slot)
{
    return u"zova_estacao_"_s + lockStem(database) + u'_' + QString::number(slot);
}

QString restoreLockName(const QString& database)
{
    return u"zova_restauro_"_s + lockStem(database);
}

qint64 connectionId(Connection& db)
{
    return db.query(u"select connection_id()"_s).integer(0, 0);
}

void announceWorkstation(Connection& db)
{
    const QString database = databaseOf(db);
    if (database.isEmpty())
        return;
    const ResultSet free = overSlots(db, database, u"is_free_lock"_s);
    int taken = -1;
    // get_lock with timeout 0 does not wait. The loop stops at the first slot this session
    // actually gets.
    for (int slot = 0; slot < kWorkstationSlots && taken < 0; ++slot) {
        // Another workstation may take a free slot first: then the next one.
        if (free.text(0, slot) == u"1"_s
            && db.query(u"select get_lock(?, 0)"_s, { workstationLockName(database, slot) }).text(0, 0)
                == u"1"_s)
            taken = slot;
    }
    // All 64 slots were busy or lost to other sessions.
    if (taken < 0)
        throw DbError(0,
            u"Há mais de %1 estações conectadas à base de dados \"%2\""_s.arg(kWorkstationSlots)
                .arg(database));
    // Checked after taking the slot: a restore that starts meanwhile counts this workstation.
    if (db.query(u"select is_free_lock(?)"_s, { restoreLockName(database) }).text(0, 0) != u"1"_s) {
        // The slot is given back before raising, so the refused session does not keep counting as
        // a workstation.
        db.exec(u"do release_lock(?)"_s, { workstationLockName(database, taken) });
        throw DbError(0,
            u"Um backup está sendo restaurado na base de dados \""_s + database
                + u"\". Aguarde o fim da restauração e entre no sistema novamente"_s);
    }
}

QStringList otherWorkstations(Connection& db, const QString& database, qint64 ownConnectionId)
{
    const ResultSet holders = overSlots(db, database, u"is_used_lock"_s);
    std::vector<SqlValue> ids;
    for (int slot = 0; slot < kWorkstationSlots; ++slot) {
        // A null column means the slot is free. The caller's own connection id is skipped.
        if (!holders.isNull(0, slot) && holders.integer(0, slot) != ownConnectionId)
            ids.emplace_back(holders.integer(0, slot));
    }
    if (ids.empty())
        return {};
    // The process list names the hosts it may show (every session of the same account).
    QString in;
    // One placeholder per id: three ids give "?, ?, ?".
    for (size_t i = 0; i < ids.size(); ++i)
        in += i ? u", ?"_s : u"?"_s;
    const QString sql
        = u"select id, substring_index(host, ':', 1) from information_schema.processlist where id in ("_s + in
        + u")"_s;
    const ResultSet seen = db.query(db.compose(sql, ids));
    QStringList names;
    for (const SqlValue& id : ids) {
        // Every entry in ids was built from an integer, so the qint64 alternative is read
        // directly.
        const qint64 value = std::get<qint64>(id.variant());
        QString name = u"conexão "_s + QString::number(value);
        // The default "conexão <id>" is replaced by the host when the process list shows that id.
        // substring_index has already cut the ":port" part.
        for (int r = 0; r < seen.rowCount(); ++r) {
            if (seen.integer(r, 0) == value)
                name = seen.text(r, 1);
        }
        // Two sessions from one host are listed once, and the list is then sorted.
        if (!names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

RestoreLock::RestoreLock(Connection& db, const QString& database)
    : m_db(db)
    , m_name(restoreLockName(database))
{
    // Timeout 0 makes the constructor fail at once when another session holds the lock.
    if (db.query(u"select get_lock(?, 0)"_s, { m_name }).text(0, 0) != u"1"_s)
        throw DbError(0, u"Outra estação já está restaurando um backup nesta base de dados"_s);
}

RestoreLock::~RestoreLock()
{
    try {
        // release_lock is a DO statement, so its result is not read.
        m_db.exec(u"do release_lock(?)"_s, { m_name });
    } catch (const DbError&) {
        // a lost session released it already
    }
}

void RestoreLock::ensureHeld()
{
    // If this session still holds the lock, nothing is done. Otherwise it makes one non-waiting
    // attempt to take it again.
    if (m_db.query(u"select is_used_lock(?) = connection_id()"_s, { m_name }).text(0, 0) == u"1"_s)
        return;
    if (m_db.query(u"select get_lock(?, 0)"_s, { m_name }).text(0, 0) != u"1"_s)
        throw DbError(0, u"Outra estação já está restaurando um backup nesta base de dados"_s);
}

} // namespace zova
