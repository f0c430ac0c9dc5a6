#pragma once
// The running player's side of the close request: listens while its main
// window exists and runs the window's closing sequence for each request from
// the same user, answering once it has been handled.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

class CloseRequestServer : public QObject {
    Q_OBJECT
public:
    // handler runs the closing sequence; it may run again for a later request.
    CloseRequestServer(const QString& title, std::function<void()> handler, QObject* parent = nullptr);
    ~CloseRequestServer() override;

    [[nodiscard]] bool listen();
    // No further requests are taken: the window is gone.
    void stopListening();
    bool isListening() const;

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString m_title;
    std::function<void()> m_handler;
    QLocalServer* m_server;
};
