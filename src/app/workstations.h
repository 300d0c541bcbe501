#pragma once

#include <QString>
#include <QStringList>

namespace zova {

class Connection;

// Which workstations use an office's database. Every workstation's session holds a named lock
// of its own (one of a fixed set of slots per database) for as long as it lives; the server
// frees it when the session ends, however it ends. Any account can see which slots are taken,
// unlike the process list, which shows other accounts' sessions only with the PROCESS privilege.
// A restore holds the database's restore lock, which keeps new sessions out meanwhile.

// The session hook of a workstation's connection: takes a free slot of the connection's
// database, then refuses (DbError, the slot given back) while a restore of that database runs.
void announceWorkstation(Connection& db);

// The workstations, other than the session `ownConnectionId`, holding a slot of `database`
// now: each host once where the process list shows it, otherwise "conexão <id>".
QStringList otherWorkstations(Connection& db, const QString& database, qint64 ownConnectionId);

// The session's id on the server.
qint64 connectionId(Connection& db);

// Holds the restore lock of `database` on `db` while it lives. Raises DbError when another
// restore holds it.
class RestoreLock {
public:
    RestoreLock(Connection& db, const QString& database);
    ~RestoreLock();
    RestoreLock(const RestoreLock&) = delete;
    RestoreLock& operator=(const RestoreLock&) = delete;
    // Whether the session still holds it (a reconnect loses it); takes it again when not.
    void ensureHeld();

private:
    Connection& m_db;
    QString m_name;
};

// The lock names, for tests and support.
QString workstationLockName(const QString& database, int slot);
QString restoreLockName(const QString& database);
inline constexpr int kWorkstationSlots = 64;

} // namespace zova
