#pragma once
// A loopback HTTP server for playback tests: endless Icecast-style audio
// streams (ICY headers, interleaved titles when asked, a burst and then real
// time), plain files such as playlists, and 404 for anything else.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class IcecastServer : public QObject {
    Q_OBJECT
public:
    struct Stream {
        QByteArray audio; // looped for ever
        QByteArray contentType = "audio/mpeg";
        // What the response calls the stream (icy-name), as bytes; empty: no such header.
        QByteArray name = "Ondalo loopback";
        int bitRateKbps = 128;
        // Whether the response names the bit rate (icy-br), as many
        // servers do and many do not.
        bool announcesBitRate = true;
        // The pace in bytes a second when not 0 (a trickle, say); else the
        // bit rate's.
        int bytesPerSecond = 0;
        int burstBytes = 64 * 1024; // sent at once on connection, as Icecast does
        // ICY StreamTitles as bytes, each sent once: the first in the first
        // metadata block, the next one titleEvery blocks later; the blocks
        // between are empty, as a server sends them while nothing changes.
        QList<QByteArray> titles;
        int titleEvery = 1;
        int metaInterval = 8192; // bytes of audio between ICY metadata blocks
        // How every connection to the stream ends, endAfterMs after its
        // headers: never, closed by the server, reset, or left open with
        // nothing more sent (a half-open connection as the client sees it).
        enum class Ending { Never, Close, Reset, Silence };
        Ending ending = Ending::Never;
        int endAfterMs = 0;
    };

    // Listens on 127.0.0.1 on a port the system chooses.
    explicit IcecastServer(QObject* parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const;

    void addStream(const QString& path, const Stream& stream);
    void addFile(const QString& path, const QByteArray& body, const QByteArray& contentType);

    // Requests answered so far, by path.
    int requests(const QString& path) const { return m_requests.value(path); }
    // Requests answered so far, all paths together.
    int totalRequests() const;
    // Changes how later connections to path end.
    void setEnding(const QString& path, Stream::Ending ending, int afterMs);

private:
    void onNewConnection();

    QTcpServer m_server;
    QHash<QString, Stream> m_streams;
    QHash<QString, QPair<QByteArray, QByteArray>> m_files;
    QHash<QString, int> m_requests;
    friend class IcecastConnection;
};
