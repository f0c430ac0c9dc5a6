#pragma once
// One client of the loopback server: reads the request, then answers with a
// file, a 404 or an endless paced stream.

#include "tests/player/playback/support/IcecastServer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

class IcecastConnection : public QObject {
    Q_OBJECT
public:
    IcecastConnection(IcecastServer& server, QTcpSocket* socket);

private:
    void onReadyRead();
    void answer(const QByteArray& path, bool wantsMetadata);
    void sendStatic(const QByteArray& status, const QByteArray& contentType, const QByteArray& body);
    void pump();
    void endStream();
    QByteArray nextAudio(qint64 count);

    IcecastServer& m_server;
    QTcpSocket* m_socket;
    QByteArray m_request;
    IcecastServer::Stream m_stream;
    bool m_metadata = false;
    qint64 m_metaBlocks = 0; // metadata blocks sent
    qint64 m_sent = 0;      // audio bytes sent
    qint64 m_audioPos = 0;  // offset in the looped audio
    qint64 m_untilMeta = 0; // audio bytes before the next metadata block
    QElapsedTimer m_clock;
    QTimer m_pump;
};
