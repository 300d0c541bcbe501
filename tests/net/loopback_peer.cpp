/*
 * Runs a one-connection TCP listener on a loopback port in a worker thread. Tests use it either as
 * a host that accepts connections but never speaks, or as a peer that answers one request. The
 * constructor waits for the thread to report its port through a promise. A second promise, filled
 * by answerOnce or with nothing by the destructor, decides whether the thread serves a connection
 * or simply returns before the destructor joins it.
 */
#include "loopback_peer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace zova::test {

namespace {
constexpr int kWaitMs = 5000;

// The socket lives in its own thread with Qt's blocking calls, so no event loop is needed.
void serve(std::promise<int> port, std::future<std::optional<QByteArray>> response)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        // -1 tells the waiting constructor that no port could be opened.
        port.set_value(-1);
        return;
    }
    port.set_value(server.serverPort());
    // Blocks here while still listening; the system completes incoming connections in its backlog,
    // but nobody reads them.
    const std::optional<QByteArray> answer = response.get();
    if (!answer || !server.waitForNewConnection(kWaitMs))
        return;
    QTcpSocket* conn = server.nextPendingConnection();
    QByteArray request;
    // Reads until the blank line ending HTTP-style headers arrives, or until 5 seconds pass with
    // no new data.
    while (!request.contains("\r\n\r\n") && conn->waitForReadyRead(kWaitMs))
        request += conn->readAll();
    conn->write(*answer);
    conn->waitForBytesWritten(kWaitMs);
    conn->disconnectFromHost();
    if (conn->state() != QAbstractSocket::UnconnectedState)
        conn->waitForDisconnected(kWaitMs);
}
} // namespace

LoopbackPeer::LoopbackPeer()
{
    std::promise<int> port;
    std::future<int> ready = port.get_future();
    m_thread = std::thread([port = std::move(port), response = m_response.get_future()]() mutable {
        serve(std::move(port), std::move(response));
    });
    // Blocks until the worker reports its port or failure.
    m_port = ready.get();
    if (m_port <= 0) {
        // The thread must be joined before throwing, since destroying a joinable std::thread calls
        // std::terminate.
        m_thread.join();
        throw std::runtime_error("LoopbackPeer: cannot open a loopback socket");
    }
}

LoopbackPeer::~LoopbackPeer()
{
    // Fulfils the promise only if answerOnce did not, unblocking the worker's get; setting a
    // promise twice would throw.
    if (!m_responseSet)
        m_response.set_value(std::nullopt);
    m_thread.join();
}

void LoopbackPeer::answerOnce(QByteArray response)
{
    m_responseSet = true;
    m_response.set_value(std::move(response));
}

int closedLoopbackPort()
{
    // A port the system just gave out and nobody listens on any more.
    static const int port = [] {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("closedLoopbackPort: cannot open a loopback socket");
        return int(server.serverPort());
    }();
    return port;
}

} // namespace zova::test
