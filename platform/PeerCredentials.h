#pragma once
// Who is at the other end of a local socket.

#include <QtGlobal>

// True when the peer of the connected local socket runs as this process's user.
bool peerIsSameUser(qintptr socketDescriptor);
