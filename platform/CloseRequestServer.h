#pragma once
// The running player's side of the close request: listens while its main
// window exists and runs the window's closing sequence for each request from
// the same user, answering once it has been handled.

#include <QObject>
#include <QString>

#include <functional>

class LocalConnection;
class LocalServer;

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
    void readRequest(LocalConnection* connection);

    QString m_title;
    std::function<void()> m_handler;
    LocalServer* m_server;
};
