#include "ui/query_stream.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zova {
namespace {

// The worker saw the cancel before the statement went out.
struct Stopped { };

} // namespace

QueryStream::QueryStream(Connection& control, QObject* parent)
    : QObject(parent)
    , m_control(control)
{
}

QueryStream::~QueryStream() = default;

QueryStream::Outcome QueryStream::run(const QString& sql, std::function<void(Connection&)> before)
{
    if (m_running)
        throw std::logic_error("a listing is already running");
    m_error.clear();
    m_cancelled = false;
    if (!m_conn) {
        try {
            m_params = m_control.params();
            if (m_params.database.isEmpty())
                m_params.database = m_control.query(u"select database()"_s).text(0, 0);
        } catch (const DbError& e) {
            m_error = e.message();
            return Outcome::Failed;
        }
    }
    m_running = true;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(sql, before);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued: quit reaches the loop even when the work ends before exec() starts.
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // A KILL QUERY that reached the session before its statement did stops nothing: sent again
    // until the statement has ended.
    QTimer again;
    again.setInterval(250);
    connect(&again, &QTimer::timeout, this, [this] {
        if (m_cancelled)
            kill();
    });
    again.start();
    thread->start();
    loop.exec();
    thread->wait();
    while (hasPending())
        deliver(); // what came after the last delivery
    m_running = false;
    if (!failure)
        return Outcome::Complete;
    try {
        std::rethrow_exception(failure);
    } catch (const Stopped&) {
        return Outcome::Cancelled;
    } catch (const DbError& e) {
        if (m_cancelled)
            return Outcome::Cancelled;
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    return Outcome::Failed;
}

void QueryStream::work(const QString& sql, const std::function<void(Connection&)>& before)
{
    if (!m_conn || !m_conn->isOpen()) {
        auto conn = std::make_unique<Connection>();
        conn->open(m_params);
        m_conn = std::move(conn);
    }
    m_sessionId = m_conn->sessionId();
    if (m_cancelled)
        throw Stopped {};
    if (before) {
        before(*m_conn);
        m_sessionId = m_conn->sessionId(); // a dropped link gives a new session
        if (m_cancelled)
            throw Stopped {};
    }
    m_conn->stream(
        sql,
        [this](ResultSet header) {
            m_sessionId = m_conn->sessionId();
            post(std::move(header), std::nullopt);
        },
        [this](ResultSet rows) { post(std::nullopt, std::move(rows)); }, m_batches);
}

void QueryStream::post(std::optional<ResultSet> header, std::optional<ResultSet> rows)
{
    bool queue = false;
    {
        const std::lock_guard lock(m_mutex);
        if (header)
            m_header = std::move(header);
        if (rows)
            m_pending.push_back(std::move(*rows));
        queue = !m_posted;
        m_posted = true;
    }
    if (queue)
        QMetaObject::invokeMethod(this, &QueryStream::deliver, Qt::QueuedConnection);
}

void QueryStream::deliver()
{
    // At most this many rows a turn of the event loop: when the window falls behind (a busy
    // machine), what has piled up goes in several turns, with the operator's events between.
    constexpr int kRowsPerTurn = 8000;
    std::optional<ResultSet> header;
    std::optional<ResultSet> rows;
    bool more = false;
    {
        const std::lock_guard lock(m_mutex);
        header.swap(m_header);
        while (!m_pending.empty() && (!rows || rows->rowCount() < kRowsPerTurn)) {
            if (rows)
                rows->append(m_pending.front());
            else
                rows = std::move(m_pending.front());
            m_pending.pop_front();
        }
        more = !m_pending.empty();
        m_posted = more;
    }
    if (more)
        QMetaObject::invokeMethod(this, &QueryStream::deliver, Qt::QueuedConnection);
    if (header)
        emit started(*header);
    if (rows)
        emit rowsArrived(*rows);
}

bool QueryStream::hasPending()
{
    const std::lock_guard lock(m_mutex);
    return m_header || !m_pending.empty();
}

void QueryStream::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    kill();
}

void QueryStream::kill()
{
    const quint64 id = m_sessionId;
    if (id == 0)
        return;
    try {
        m_control.exec(u"kill query ?"_s, { static_cast<qint64>(id) });
    } catch (const DbError&) {
        // The session has ended already, or the window's own link is down: the statement then
        // ends with its session, and the worker with it.
    }
}

QString streamProgressText(int rows)
{
    if (rows < 0)
        return u"Consultando..."_s;
    return u"Recebidos "_s + QString::number(rows) + u" registros até agora..."_s;
}

} // namespace zova
