#pragma once
// A listening local (Unix domain) socket that only this process's user can
// reach: its file is the user's alone, and a connection from another user
// is cut off before anyone sees it. Each connection (LocalConnection) is a
// child of the server and deletes itself once it ends. On the C library's
// sockets, as LocalConnection is.

#include <QObject>
#include <QString>

class LocalConnection;
class QSocketNotifier;

class LocalServer : public QObject {
    Q_OBJECT
public:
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

Q_SIGNALS:
    // A connection from this process's user; it is the server's child.
    void newConnection(LocalConnection* connection);

private:
    void acceptConnections();

    int m_handle = -1;
    QByteArray m_path;
    QSocketNotifier* m_notifier = nullptr;
};
