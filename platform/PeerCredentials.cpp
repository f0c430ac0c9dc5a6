/*
 * Asks the kernel for the peer's user id and compares it with ours; a failed query counts as
 * another user.
 */
#include "platform/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

bool peerIsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}
