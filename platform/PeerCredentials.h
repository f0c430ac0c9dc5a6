#pragma once
// Who is at the other end of a local socket.

#include <QtGlobal>

class QLocalServer;
class QLocalSocket;

// True when the peer of the connected local socket runs as this process's user.
bool peerIsSameUser(qintptr socketDescriptor);

// The next waiting connection whose peer is this process's user; others are
// cut off on the way. Each socket deletes itself once disconnected. Null
// when none waits.
QLocalSocket* nextSameUserConnection(QLocalServer& server);
