#pragma once

#include "db/connection.h"
#include "db/result_set.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zova {

// A long listing run off the window's thread: the statement goes on a connection of its own in a
// worker thread, as the online backup runs its dump, and its rows come back in batches as the
// server sends them while the window goes on answering (the operator scrolls the first rows, or
// cancels). run() returns when the statement has ended; meanwhile the window's events are served.
class QueryStream : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Complete, Cancelled, Failed };

    // `control` is the window's own connection: the new one copies its settings, and cancelling
    // sends KILL QUERY through it.
    explicit QueryStream(Connection& control, QObject* parent = nullptr);
    ~QueryStream() override;

    // Runs `before` (work of the same session the statement depends on, such as filling a
    // temporary table) and then `sql`; waits for the end while the window's events go on.
    // Errors are in error() after Failed.
    Outcome run(const QString& sql, std::function<void(Connection&)> before = {});
    // Stops the statement on the server; run() then returns Cancelled with the rows received.
    void cancel();
    bool isRunning() const { return m_running; }
    // The message of the last failure.
    const QString& error() const { return m_error; }
    // The server's id of the stream's session, 0 before the first run (for tests).
    quint64 sessionId() const { return m_sessionId; }

    void setBatches(Connection::StreamBatches batches) { m_batches = batches; }

signals:
    // The server accepted the statement: its columns, no rows yet.
    void started(const zova::ResultSet& header);
    // The rows that came since the last signal.
    void rowsArrived(const zova::ResultSet& rows);

private:
    void work(const QString& sql, const std::function<void(Connection&)>& before);
    void post(std::optional<ResultSet> header, std::optional<ResultSet> rows);
    void deliver();
    bool hasPending();
    void kill();

    Connection& m_control;
    ConnectionParams m_params;
    std::unique_ptr<Connection> m_conn; // used by the worker only while a statement runs
    Connection::StreamBatches m_batches;
    std::mutex m_mutex;
    std::optional<ResultSet> m_header; // under m_mutex
    std::deque<ResultSet> m_pending; // under m_mutex
    bool m_posted = false; // under m_mutex: a delivery is queued
    std::atomic<bool> m_cancelled { false };
    std::atomic<quint64> m_sessionId { 0 };
    bool m_running = false;
    QString m_error;
};

// What a listing under way says of itself: "Consultando..." before its first rows, then how many
// have come.
QString streamProgressText(int rows = -1);

} // namespace zova
