/*
 * Sits on a loopback port between a database client and a server, forwarding bytes both ways and
 * splitting the client's stream into protocol packets. Each packet goes to a policy that answers
 * Cut::None to pass it, or a cut that drops the statement, its answer or the client, or fakes a
 * refusal. One acceptor thread starts a relay thread per connection. All of them poll with a short
 * timeout, so setting m_stop ends them within kPollMs. The policy is shared across threads and
 * only called under m_mutex, and every cut made is counted in m_cuts.
 */
#include "support/sql_link_relay.h"

#include "support/loopback_socket.h"

#include <stdexcept>

namespace zova::test {

using namespace loopback;

namespace {

constexpr int kPollMs = 100; // how soon a relay thread sees the relay ending

// send may write fewer bytes than asked, so this loops until all are written; an error or
// zero-byte send makes it return false.
bool sendAll(Socket fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const long n = sendSome(fd, data, long(size));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

Socket connectLoopback(int port)
{
    const Socket fd = newSocket();
    sockaddr_in addr = address(port);
    if (fd != kNone && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    if (fd != kNone)
        closeSocket(fd);
    return kNone;
}

// The server's refusal of a statement, as the client library reads it: an ERR packet.
QByteArray deadlockAnswer(char sequence)
{
    const QByteArray text = "Deadlock found when trying to get lock; try restarting transaction";
    QByteArray payload;
    payload += char(0xFF);
    // The error code goes low byte first, and the SQL state and message follow it, all inside the
    // payload.
    payload += char(1213 & 0xFF);
    payload += char(1213 >> 8);
    payload += "#40001";
    payload += text;
    QByteArray packet;
    // The packet header is the payload length in three bytes, low byte first, then a sequence one
    // past the client's packet, so the client reads it as the reply.
    packet += char(payload.size() & 0xFF);
    packet += char((payload.size() >> 8) & 0xFF);
    packet += char((payload.size() >> 16) & 0xFF);
    packet += char(sequence + 1);
    packet.append(payload);
    return packet;
}

} // namespace

SqlLinkRelay::SqlLinkRelay(int serverPort)
    : m_serverPort(serverPort)
{
    const Socket listening = newSocket();
    m_listen = static_cast<RawSocket>(listening);
    sockaddr_in addr = address(0);
    socklen_t len = sizeof addr;
    if (listening == kNone || ::bind(listening, reinterpret_cast<sockaddr*>(&addr), len) != 0
        || ::listen(listening, 16) != 0
        || ::getsockname(listening, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("SqlLinkRelay: cannot listen on loopback");
    m_port = ntohs(addr.sin_port);
    // The acceptor starts only after the port is known, so port() is valid as soon as construction
    // returns.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

SqlLinkRelay::~SqlLinkRelay()
{
    // Stop is set first, so the acceptor and every relay thread leave their loops. The acceptor is
    // joined before the relay threads, because it is the one that adds to m_threads. The listening
    // socket closes last.
    m_stop = true;
    m_acceptor.join();
    for (Relaying& r : m_threads)
        r.thread.join();
    closeSocket(static_cast<Socket>(m_listen));
}

void SqlLinkRelay::setPolicy(Policy policy)
{
    std::lock_guard lock(m_mutex);
    m_policy = std::move(policy);
}

void SqlLinkRelay::cutNextCommit(Cut cut)
{
    // The flag is shared by every copy of the policy and cleared with one atomic exchange, so
    // across all connections only the first COMMIT query is cut.
    auto pending = std::make_shared<std::atomic<bool>>(true);
    setPolicy([pending, cut](const QByteArray& statement, bool isQuery) {
        if (isQuery && statement.trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0
            && pending->exchange(false))
            return cut;
        return Cut::None;
    });
}

SqlLinkRelay::Cut SqlLinkRelay::decide(const QByteArray& packet)
{
    const QByteArray payload = packet.mid(4);
    // A first payload byte of 0x03 marks a text query; the policy then gets the statement without
    // that byte, or the whole payload for any other packet.
    const bool isQuery = !payload.isEmpty() && payload[0] == 0x03;
    // One decision at a time: a policy may keep state (a random generator) across connections.
    std::lock_guard lock(m_mutex);
    // With no policy set, every packet passes.
    return m_policy ? m_policy(isQuery ? payload.mid(1) : payload, isQuery) : Cut::None;
}

void SqlLinkRelay::acceptLoop()
{
    while (!m_stop) {
        const auto listening = static_cast<Socket>(m_listen);
        PollFd p { listening, POLLIN, 0 };
        // The timed poll lets the loop see m_stop even while no one connects.
        if (pollSockets(&p, 1, kPollMs) != 1)
            continue;
        const Socket client = ::accept(listening, nullptr, nullptr);
        if (client == kNone)
            continue;
        // While refusing, each new connection is accepted and closed at once.
        if (m_refusing) {
            closeSocket(client);
            continue;
        }
        // Threads of connections already over are joined as new ones come (a harness opens many).
        m_threads.remove_if([](Relaying& r) {
            if (!r.done->load())
                return false;
            r.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({ std::thread([this, client, done] {
                                 relay(static_cast<RawSocket>(client));
                                 *done = true;
                             }),
            done });
    }
}

void SqlLinkRelay::relay(RawSocket rawClient)
{
    const auto client = static_cast<Socket>(rawClient);
    // Each client gets its own server connection; if it cannot be made, the client is closed at
    // once.
    const Socket server = connectLoopback(m_serverPort);
    if (server == kNone) {
        closeSocket(client);
        return;
    }
    QByteArray pending; // the client's bytes short of a whole packet
    bool swallowAnswer = false;
    bool clientGone = false;
    char buf[16384];
    while (!m_stop) {
        // A gone client stays out of the poll (Winsock has no negative descriptors to skip).
        PollFd fds[2] = { { server, POLLIN, 0 }, { client, POLLIN, 0 } };
        if (pollSockets(fds, clientGone ? 1 : 2, kPollMs) <= 0)
            continue;
        if (fds[0].revents) {
            const long n = receiveSome(server, buf, long(sizeof buf));
            // Any data from the server once an answer is to be swallowed, or once the client is
            // gone, ends the relay, so the client never sees that answer.
            if (n <= 0 || swallowAnswer || clientGone)
                break; // an answer to swallow, or a server left waiting that has now given up
            if (!sendAll(client, buf, n))
                break;
        }
        if (clientGone || !fds[1].revents)
            continue;
        const long n = receiveSome(client, buf, long(sizeof buf));
        if (n <= 0)
            break;
        pending.append(buf, n);
        bool cut = false;
        while (!cut && pending.size() >= 4) {
            const auto* h = reinterpret_cast<const unsigned char*>(pending.constData());
            // The payload length is the header's first three bytes, low byte first, and 4 is added
            // for the header itself: bytes 05 00 00 00 make a 9-byte packet. A partial packet
            // stays in pending until later reads complete it.
            const qsizetype size = 4 + (h[0] | (h[1] << 8) | (h[2] << 16));
            if (pending.size() < size)
                break;
            const QByteArray packet = pending.left(size);
            pending.remove(0, size);
            switch (decide(packet)) {
            case Cut::None:
                cut = !sendAll(server, packet.constData(), packet.size());
                break;
            // The packet is never sent and the connection closes, so the server never sees the
            // statement.
            case Cut::Before:
                ++m_cuts;
                cut = true;
                break;
            case Cut::AfterAnswer:
                ++m_cuts;
                // The statement reaches the server, but the next server data ends the relay.
                swallowAnswer = true;
                cut = !sendAll(server, packet.constData(), packet.size());
                break;
            case Cut::ServerUnaware:
                ++m_cuts;
                ::shutdown(client, kShutBoth);
                clientGone = true;
                pending.clear();
                break;
            case Cut::Refused: {
                ++m_cuts;
                // The statement is not forwarded, and the client gets a deadlock error in its
                // place while the connection stays open.
                const QByteArray answer = deadlockAnswer(packet[3]);
                cut = !sendAll(client, answer.constData(), answer.size());
                break;
            }
            }
        }
        if (cut)
            break;
    }
    closeSocket(client);
    closeSocket(server);
}

} // namespace zova::test
