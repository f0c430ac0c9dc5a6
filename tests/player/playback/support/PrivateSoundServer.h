#pragma once
// A sound server of the test's own, with one null output, listening on a
// socket in a private folder: the clients the tests make join it through
// $PULSE_SERVER (serverAddress()), which the program sets before any
// client exists. Stopped and started again by the test, as a user's
// session restarts its sound server.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // True when the sound server's program is installed.
    static bool isInstalled();
    // "unix:<socket>", for $PULSE_SERVER.
    QString serverAddress() const;
    // Starts the server and waits until it takes connections.
    bool start();
    // Ends the server (as a logout does) and waits until it has gone.
    void stop();
    // The indexes of the server's clients (connections) and of its playback
    // streams that this process made.
    QList<int> clientsOfThisProcess() const;
    QList<int> streamsOfThisProcess() const;

private:
    QString socketPath() const;
    QList<int> listedOfThisProcess(const QString& kind, const QString& heading) const;

    QTemporaryDir m_folder;
    QProcess m_server;
};
