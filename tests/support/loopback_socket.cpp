/*
 * Wraps the few socket calls the test relays need so the same code runs over POSIX sockets and
 * Winsock.
 */
#include "support/loopback_socket.h"

#include <mutex>

namespace zova::test::loopback {

Socket newSocket()
{
#ifdef _WIN32
    // Winsock is started once per process before the first socket, and its result is not checked;
    // any later failure shows up as kNone from socket().
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
#endif
    return ::socket(AF_INET, SOCK_STREAM, 0);
}

void closeSocket(Socket s)
{
#ifdef _WIN32
    ::closesocket(s);
#else
    ::close(s);
#endif
}

int pollSockets(PollFd* fds, int count, int ms)
{
#ifdef _WIN32
    return ::WSAPoll(fds, static_cast<ULONG>(count), ms);
#else
    return ::poll(fds, static_cast<nfds_t>(count), ms);
#endif
}

long sendSome(Socket s, const char* data, long size)
{
#ifdef _WIN32
    return ::send(s, data, static_cast<int>(size), kNoSignal);
#else
    // kNoSignal on POSIX makes a send to a closed peer return an error rather than raise SIGPIPE.
    return ::send(s, data, static_cast<size_t>(size), kNoSignal);
#endif
}

long receiveSome(Socket s, char* data, long size)
{
#ifdef _WIN32
    return ::recv(s, data, static_cast<int>(size), 0);
#else
    return ::recv(s, data, static_cast<size_t>(size), 0);
#endif
}

sockaddr_in address(int port)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

int freePort()
{
    const Socket s = newSocket();
    // Binding to port 0 makes the system pick a port, which getsockname then reads back. The
    // socket is closed before returning, so the port is only known to be free at that moment; on
    // any failure the result is 0.
    sockaddr_in addr = address(0);
    socklen_t len = sizeof addr;
    int port = 0;
    if (s != kNone && ::bind(s, reinterpret_cast<sockaddr*>(&addr), len) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (s != kNone)
        closeSocket(s);
    return port;
}

} // namespace zova::test::loopback
