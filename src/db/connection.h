#pragma once

#include "core/money.h"
#include "db/db_error.h"
#include "db/result_set.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <variant>
#include <vector>

struct st_mysql;

namespace zova {

struct ConnectionParams {
    QString host;
    unsigned port = 0;
    QString socket;
    QString database;
    QString user;
    QString password;
    unsigned connectTimeoutSeconds = 10;
    // TLS to the server: required when on (a server without it is refused); the certificate is
    // checked against tlsCaFile (or the system's authorities) when tlsVerifyServer.
    bool tls = false;
    QString tlsCaFile;
    bool tlsVerifyServer = true;
};

// Column or table name written into SQL by code (never user text); only [A-Za-z0-9_] accepted.
struct SqlName {
    QString name;
};

// A value placed into SQL text, rendered by the connection's own escaping.
class SqlValue {
public:
    SqlValue(std::nullptr_t)
        : m_v(std::monostate {})
    {
    }
    SqlValue(int v)
        : m_v(static_cast<qint64>(v))
    {
    }
    SqlValue(qint64 v)
        : m_v(v)
    {
    }
    SqlValue(const QString& v)
        : m_v(v)
    {
    }
    SqlValue(const char16_t* v)
        : m_v(QString::fromUtf16(v))
    {
    }
    SqlValue(Money v)
        : m_v(v)
    {
    }
    SqlValue(const QDate& v)
        : m_v(v)
    {
    } // invalid date -> NULL
    SqlValue(const QTime& v)
        : m_v(v)
    {
    }
    SqlValue(SqlName v)
        : m_v(std::move(v))
    {
    }

    using Variant = std::variant<std::monostate, qint64, QString, Money, QDate, QTime, SqlName>;
    const Variant& variant() const { return m_v; }

private:
    Variant m_v;
};

// Whether a server whose `wsrep_on` variable reads `value` (empty when it has none) is a node of a
// replicating cluster, whose sessions must ask for causal reads.
bool isClusterNode(const QString& wsrepOn);

// The isolation level a session can write under: READ COMMITTED, except on a server logging its
// binary log in STATEMENT format (`log_bin` ON), where InnoDB refuses every write made under it.
QString isolationLevelFor(const QString& logBin, const QString& binlogFormat);

// Text for LIKE patterns: "%", "_" and "\" stand for themselves.
QString likeEscape(QStringView text);

// One connection to the server (MySQL C API). Statements are composed with "?" placeholders
// that the connection fills with escaped literals; errors raise DbError with the server's text.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }
    const ConnectionParams& params() const { return m_params; }
    // Runs on every new session, the first one and each one a reconnect opens, after its setup
    // (a workstation announces itself there; see app/workstations.h). When it throws, the session
    // is closed again and the error reaches the caller. Named locks it takes belong to the
    // session, not to a transaction: ending a transaction must release only its own locks.
    void setSessionHook(std::function<void(Connection&)> hook) { m_sessionHook = std::move(hook); }

    QString escape(const QString& text) const;
    // Replaces each "?" outside quoted literals by the next value, escaped.
    QString compose(QStringView pattern, std::span<const SqlValue> values) const;
    QString compose(QStringView pattern, std::initializer_list<SqlValue> values) const
    {
        return compose(pattern, std::span<const SqlValue>(values.begin(), values.size()));
    }

    ResultSet query(const QString& sql);
    ResultSet query(QStringView pattern, std::initializer_list<SqlValue> values)
    {
        return query(compose(pattern, values));
    }
    // How a streamed statement hands its rows on: a batch goes when it holds `rows` rows (the
    // first one `firstRows`) or `ms` milliseconds after the previous one, whichever comes first.
    struct StreamBatches {
        int firstRows = 100;
        int rows = 4000;
        int ms = 40;
    };
    // Runs a statement reading its rows as the server sends them (mysql_use_result), without the
    // whole result held twice: `header` gets the columns (no rows) once the server has accepted
    // the statement, then `rows` each batch. Stopping it midway is the server's part (KILL QUERY
    // from another connection): the read then ends with the server's error.
    void stream(const QString& sql, const std::function<void(ResultSet)>& header,
        const std::function<void(ResultSet)>& rows, StreamBatches batches);
    // The server's id of the current session (what KILL QUERY names); 0 when closed.
    quint64 sessionId() const;

    // Runs a statement that returns no rows; gives the number of rows it changed.
    quint64 exec(const QString& sql);
    // For statements whose values are assembled in steps.
    quint64 exec(QStringView pattern, const std::vector<SqlValue>& values)
    {
        return exec(compose(pattern, values));
    }
    quint64 exec(QStringView pattern, std::initializer_list<SqlValue> values)
    {
        return exec(compose(pattern, values));
    }

    // Transactions nest: only the outermost begin/commit reach the server. COMMIT and ROLLBACK
    // are never sent again on another session. When the link drops during the COMMIT of a
    // transaction that wrote, a new session reads back the mark the transaction left in
    // `gravacao`: commit() returns when the server applied it and raises CommitLostError when it
    // did not or could not be asked. Named locks end with the transaction whatever its outcome.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Takes a server-wide named lock held until the outermost transaction ends; waits for
    // another session holding it (up to the server's lock wait), then raises DbError.
    void lockUntilTransactionEnd(const QString& name);

    // Statements sent since open (for measuring how many a screen refresh needs).
    quint64 statementCount() const { return m_statements; }
    // COMMITs whose link dropped, by what reading back found (applied ones included).
    struct LostCommits {
        quint64 applied = 0;
        quint64 notApplied = 0;
        quint64 unknown = 0;
    };
    const LostCommits& lostCommits() const { return m_lostCommits; }

private:
    void run(const QString& sql);
    void setUpSession();
    void reconnect();
    void endSession(int number);
    QString sessionLockName(int number) const;
    [[noreturn]] void fail();
    void releaseNamedLocks();
    bool writeCommitMark(qint64 mark);
    void readBackLostCommit(const std::optional<qint64>& mark, unsigned code, const QString& detail);

    st_mysql* m_mysql = nullptr;
    ConnectionParams m_params;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    bool m_wrote = false; // the open transaction ran a statement that may have changed data
    QStringList m_namedLocks;
    quint64 m_statements = 0;
    std::function<void(Connection&)> m_sessionHook;
    QString m_key; // this connection's row in `gravacao` and the name of its sessions' locks
    int m_session = 0; // sessions opened so far
    int m_sessionsEnded = 0; // those known to be over at the server
    LostCommits m_lostCommits;
};

} // namespace zova
