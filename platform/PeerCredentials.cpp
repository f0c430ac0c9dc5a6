/*
 * Asks the kernel which user holds the other end of a local socket and compares that user with
 * this process's.
 */
#include "platform/PeerCredentials.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

std::optional<uid_t> peerUser(qintptr socketDescriptor)
{
    const int handle = static_cast<int>(socketDescriptor);
    // An unconnected socket has credentials too: those of nobody.
    sockaddr_un peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return std::nullopt;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

bool peerIsSameUser(qintptr socketDescriptor)
{
    // An empty optional compares unequal to every user number, so a failed lookup gives false.
    return peerUser(socketDescriptor) == ::getuid();
}
