#pragma once
// A session bus of the test's own: a dbus-daemon on a socket in a temporary
// folder, never the user's bus. Connections made through it are closed,
// and the daemon ended, when it goes.

#include "tests/support/TempDir.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

class PrivateSessionBus {
public:
    PrivateSessionBus(); // address() is empty when the daemon could not start
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const QString& address() const { return m_address; }
    // A new connection to the bus, as a separate client would have.
    QDBusConnection connect(const QString& name);

private:
    TempDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// The bus of a test that runs on PrivateBusTestMain.cpp.
PrivateSessionBus& testBus();
