#pragma once

#include "app/database_dump.h"

#include <QDateTime>
#include <QStringList>
#include <stdexcept>

namespace zova {

struct RestoreRequest {
    ConnectionParams params; // the office's database
    QString file; // the downloaded backup: an archive or a plain dump
    QString password; // of an encrypted archive ([Backup] Senha)
    QDateTime start; // names the safety copy
    qint64 ownConnectionId = 0; // this workstation's own session: not "another workstation"
    QString programFolder; // where the mariadb client is looked for first
    QString optionFolder;
    RestoreProgress progress;
};

// Other workstations use the database: the restore did not start.
class WorkstationsConnected : public std::runtime_error {
public:
    explicit WorkstationsConnected(QStringList hosts)
        : std::runtime_error("other workstations connected")
        , m_hosts(std::move(hosts))
    {
    }
    const QStringList& hosts() const { return m_hosts; }

private:
    QStringList m_hosts;
};

// A restore that did not happen: what stopped it, and what became of the office's database
// ("A base de dados \"x\" não foi alterada." and what else is true).
class RestoreError : public std::runtime_error {
public:
    RestoreError(QString cause, QString state)
        : std::runtime_error(cause.toStdString())
        , m_cause(std::move(cause))
        , m_state(std::move(state))
    {
    }
    const QString& cause() const { return m_cause; }
    const QString& state() const { return m_state; }

private:
    QString m_cause;
    QString m_state;
};

// The database a backup is loaded into before it replaces the office's: "<base>_restauro".
QString newDatabaseName(const QString& office);
// Where the replaced data stays: "<base>_antes_yyyyMMdd_HHmmss".
QString safetyDatabaseName(const QString& office, const QDateTime& start);

// Restores a backup without ever leaving a mix: loads it into a new database, checks it, and
// swaps every table in with one RENAME TABLE, the office's tables moving to the safety database
// in the same statement (its triggers, views and routines follow their tables). Gives the safety
// database's name. Refuses with WorkstationsConnected while other workstations use the
// database, and keeps them out while it runs. Any failure undoes what was done and raises
// RestoreError.
QString restoreBackup(const RestoreRequest& request);

} // namespace zova
