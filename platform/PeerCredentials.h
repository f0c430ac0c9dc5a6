#pragma once
// Who is at the other end of a local socket.

#include <QtGlobal>

#include <sys/types.h>

#include <optional>

// The user the peer of the connected local socket runs as; nothing when the
// socket is not connected or the kernel does not tell.
std::optional<uid_t> peerUser(qintptr socketDescriptor);

// True when the peer of the connected local socket runs as this process's user.
bool peerIsSameUser(qintptr socketDescriptor);
