#pragma once
// A TCP port for a server of a test or benchmark: programs run side by side,
// and a fixed port (the local instance's 7878) may be taken.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

/// A TCP port no program listens on now (the system's choice); 0 when none.
inline int freeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t size = sizeof a;
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
                       && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound ? ntohs(a.sin_port) : 0;
}

} // namespace qvtest
