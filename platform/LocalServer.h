#pragma once
// A listening local (Unix domain) socket that only this process's user can
// reach: its file is the user's alone, and a connection from another user
// is cut off before anyone sees it. Each connection (LocalConnection) is a
// child of the server and deletes itself once it ends. On the C library's
// sockets, as LocalConnection is.
//
// A client that opens many connections and sends nothing holds no more than
// MaxConnections handles of ours, each for SilenceLimit at most: one beyond
// the cap is closed as it comes (its client tries again), so the player's
// other files never run out because of them, and a start once they are gone
// gets through.

#include <QObject>
#include <QString>

#include <chrono>

class LocalConnection;
class QSocketNotifier;
class QTimer;

class LocalServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 32;
    // Shorter than a later start's patience, which may wait out a flood.
    static constexpr std::chrono::milliseconds SilenceLimit{3000};
    // When the process is out of handles, accepting waits this long before
    // it tries again, instead of being woken at once by the same connection.
    static constexpr std::chrono::milliseconds OutOfHandlesPause{500};

    explicit LocalServer(QObject* parent = nullptr);
    // Stops listening.
    ~LocalServer() override;
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens at path, replacing a socket file left there; false, with
    // nothing left behind, when it cannot.
    [[nodiscard]] bool listen(const QString& path);
    // Stops listening and removes the socket file; connections made go on.
    void close();
    bool isListening() const { return m_handle >= 0; }
    // The connections open now.
    int connectionCount() const;

Q_SIGNALS:
    // A connection from this process's user; it is the server's child.
    void newConnection(LocalConnection* connection);

private:
    void acceptConnections();

    int m_handle = -1;
    QByteArray m_path;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_resumeTimer;
};
