#pragma once
// A loopback HTTP server for playback tests: endless Icecast-style audio
// streams (ICY headers, interleaved titles when asked, a burst and then real
// time), plain files such as playlists, and 404 for anything else.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class IcecastServer : public QObject {
    Q_OBJECT
public:
    struct Stream {
        QByteArray audio; // looped for ever
        QByteArray contentType = "audio/mpeg";
        int bitRateKbps = 128;
        int burstBytes = 64 * 1024; // sent at once on connection, as Icecast does
        QByteArray title;           // ICY StreamTitle, sent once
        int metaInterval = 8192;    // bytes of audio between ICY metadata blocks
    };

    // Listens on 127.0.0.1 on a port the system chooses.
    explicit IcecastServer(QObject* parent = nullptr);

    bool IsListening() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    QString Url(const QString& path) const;

    void AddStream(const QString& path, const Stream& stream);
    void AddFile(const QString& path, const QByteArray& body, const QByteArray& contentType);

    // Requests answered so far, by path.
    int Requests(const QString& path) const { return FRequests.value(path); }

private:
    void OnNewConnection();

    QTcpServer FServer;
    QHash<QString, Stream> FStreams;
    QHash<QString, QPair<QByteArray, QByteArray>> FFiles;
    QHash<QString, int> FRequests;
    friend class IcecastConnection;
};
