#pragma once

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace zova::test {

// A TCP relay on a free loopback port in front of a MariaDB server, breaking the link of a
// client's connection the way a network fault does, at a chosen statement: a workstation's
// cable, not the server, goes.
class SqlLinkRelay {
public:
    enum class Cut {
        None, // passed on
        Before, // the link drops before the statement reaches the server
        AfterAnswer, // the server runs it; the link drops before its answer reaches the client
        ServerUnaware, // the client's side drops; the server's side stays open, waiting
        Refused, // the client is answered with a deadlock error; the server never sees it
    };
    // What to do with a client's packet (the statement's text for a query, the raw packet else).
    using Policy = std::function<Cut(const QByteArray& statement, bool isQuery)>;

    explicit SqlLinkRelay(int serverPort);
    ~SqlLinkRelay();
    SqlLinkRelay(const SqlLinkRelay&) = delete;
    SqlLinkRelay& operator=(const SqlLinkRelay&) = delete;

    int port() const { return m_port; }
    void setPolicy(Policy policy);
    // The next COMMIT is cut so, once; every other packet passes.
    void cutNextCommit(Cut cut);
    // New connections are refused (the client's network is down) or accepted again.
    void setRefusingConnections(bool refusing) { m_refusing = refusing; }
    int cuts() const { return m_cuts; }

private:
    using RawSocket = std::uintptr_t; // a socket of either system, kept out of this header
    void acceptLoop();
    void relay(RawSocket client);
    Cut decide(const QByteArray& packet);

    int m_serverPort;
    RawSocket m_listen = 0;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_refusing { false };
    std::atomic<int> m_cuts { 0 };
    std::mutex m_mutex;
    Policy m_policy;
    struct Relaying {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Relaying> m_threads; // the acceptor's own
    std::thread m_acceptor;
};

} // namespace zova::test
