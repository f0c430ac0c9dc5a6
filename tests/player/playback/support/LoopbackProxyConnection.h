#pragma once
// One client of the loopback proxy: reads its request, counts it, opens the
// server it names (loopback only) and relays the answer until either side
// closes.

#include "tests/player/playback/support/LoopbackHttpProxy.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;

class LoopbackProxyConnection : public QObject {
    Q_OBJECT
public:
    LoopbackProxyConnection(LoopbackHttpProxy& proxy, QTcpSocket* client);

private:
    void onClientReadyRead();
    void forward(const QByteArray& head);
    void refuse(const QByteArray& status);

    LoopbackHttpProxy& m_proxy;
    QTcpSocket* m_client;
    QTcpSocket* m_server = nullptr; // child of this connection
    QByteArray m_request;
};
