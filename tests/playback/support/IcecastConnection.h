#pragma once
// One client of the loopback server: reads the request, then answers with a
// file, a 404 or an endless paced stream.

#include "IcecastServer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

class IcecastConnection : public QObject {
    Q_OBJECT
public:
    IcecastConnection(IcecastServer& server, QTcpSocket* socket);

private:
    void OnReadyRead();
    void Answer(const QByteArray& path, bool wantsMetadata);
    void SendStatic(const QByteArray& status, const QByteArray& contentType, const QByteArray& body);
    void Pump();
    QByteArray NextAudio(qint64 count);

    IcecastServer& FServer;
    QTcpSocket* FSocket;
    QByteArray FRequest;
    IcecastServer::Stream FStream;
    bool FMetadata = false;
    bool FTitleSent = false;
    qint64 FSent = 0;      // audio bytes sent
    qint64 FAudioPos = 0;  // offset in the looped audio
    qint64 FUntilMeta = 0; // audio bytes before the next metadata block
    QElapsedTimer FClock;
    QTimer FPump;
};
