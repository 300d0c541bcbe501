#pragma once

// The few BSD socket calls the test relays use, the same on Windows through Winsock.
#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zova::test::loopback {

#ifdef _WIN32
using Socket = SOCKET;
using PollFd = WSAPOLLFD;
inline const Socket kNone = INVALID_SOCKET;
inline constexpr int kShutBoth = SD_BOTH;
inline constexpr int kNoSignal = 0;
#else
using Socket = int;
using PollFd = pollfd;
inline constexpr Socket kNone = -1;
inline constexpr int kShutBoth = SHUT_RDWR;
inline constexpr int kNoSignal = MSG_NOSIGNAL;
#endif

// A new TCP socket (Winsock started first where it must be), or kNone.
Socket newSocket();
void closeSocket(Socket s);
int pollSockets(PollFd* fds, int count, int ms);
long sendSome(Socket s, const char* data, long size);
long receiveSome(Socket s, char* data, long size);
// A loopback address; port 0 lets the system choose.
sockaddr_in address(int port);
// A port no one listens on right now, or 0.
int freePort();

} // namespace zova::test::loopback
