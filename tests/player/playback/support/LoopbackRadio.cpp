/*
 * Builds a complete radio station inside the test process: the constructor registers MP3, Ogg and
 * AAC streams, an HLS playlist with its segments, metafiles and some non-audio answers on a single
 * server. The audio comes from function-local statics, so later instances reuse what the first one
 * encoded. The metafiles contain absolute addresses, which the constructor gets from the server
 * member itself through url().
 */
#include "tests/player/playback/support/LoopbackRadio.h"

#include "tests/player/playback/support/GeneratedAudio.h"

#include <QTcpServer>

namespace {

// Encoded once per process: every test starts its own radio.
const QByteArray& tone()
{
    static const QByteArray audio = generateMp3(4);
    return audio;
}

const QByteArray& encoded(const char* encoder)
{
    // Keyed by the encoder text. An empty result is stored as well, so an encoding that yielded
    // nothing is not tried again in this process.
    static QMap<QString, QByteArray> made;
    const QString key = QString::fromUtf8(encoder);
    if (!made.contains(key))
        made.insert(key, generateAudio(key, 30));
    return made[key];
}

const QMap<QString, QByteArray>& hlsFiles()
{
    static const QMap<QString, QByteArray> files = generateHls(10);
    return files;
}

} // namespace

LoopbackRadio::LoopbackRadio()
{
    IcecastServer::Stream live;
    live.audio = tone();
    live.titles = {"\xD4\xC6\xC8\xB8\xD0\xC7"}; // a Chinese title in GB18030
    IcecastServer::Stream slow = live;
    slow.burstBytes = 0;
    // Copied from live and not from slow, so it keeps the burst and differs only in the titles.
    IcecastServer::Stream plain = live; // a server that sends no titles
    plain.metaInterval = 0;
    m_server.addStream(QStringLiteral("/plain.mp3"), plain);
    m_server.addStream(QStringLiteral("/live.mp3"), live);
    m_server.addStream(QStringLiteral("/live"), live);
    m_server.addStream(QStringLiteral("/slow.mp3"), slow);
    m_server.addStream(QStringLiteral("/slow"), slow);

    const struct {
        const char* path;
        const char* encoder;
        const char* contentType;
    } others[] = {
        {"/live.ogg", "vorbisenc ! oggmux", "application/ogg"},
        {"/live.opus", "opusenc ! oggmux", "audio/ogg"},
        {"/live.aac", "avenc_aac ! aacparse ! audio/mpeg,stream-format=adts", "audio/aac"},
    };
    // Both Ogg entries match the content type test below (application/ogg and audio/ogg);
    // audio/aac does not and keeps the default interval.
    for (const auto& other : others) {
        IcecastServer::Stream stream;
        stream.audio = encoded(other.encoder);
        stream.contentType = other.contentType;
        // Icecast interleaves no ICY titles in Ogg: its titles travel inside.
        if (stream.contentType.contains("ogg"))
            stream.metaInterval = 0;
        m_server.addStream(QString::fromUtf8(other.path), stream);
    }

    const QMap<QString, QByteArray>& hls = hlsFiles();
    for (auto file = hls.cbegin(); file != hls.cend(); ++file)
        m_server.addFile(QStringLiteral("/hls/") + file.key(), file.value(),
                        file.key().endsWith(QStringLiteral(".ts")) ? "video/mp2t" : "application/vnd.apple.mpegurl");
    m_server.addFile(QStringLiteral("/hls/play.m3u"), hls.value(QStringLiteral("play.m3u8")), "audio/x-mpegurl");

    // No stream or file is registered under /dead.mp3, and none under /gone below, so a player has
    // to move on to the second entry to find audio.
    const QByteArray dead = url(QStringLiteral("/dead.mp3")).toUtf8();
    const QByteArray liveMp3 = url(QStringLiteral("/live.mp3")).toUtf8();
    m_server.addFile(QStringLiteral("/list.pls"),
                    "[playlist]\nNumberOfEntries=2\nFile1=" + dead + "\nFile2=" + liveMp3 + "\nVersion=2\n",
                    "audio/x-scpls");
    m_server.addFile(QStringLiteral("/station.ram"), url(QStringLiteral("/gone")).toUtf8() + "\n"
                        + url(QStringLiteral("/live")).toUtf8() + "\n",
                    "audio/x-pn-realaudio");
    m_server.addFile(QStringLiteral("/list.asx"),
                    "<asx version=\"3.0\"><entry><ref href=\"" + liveMp3 + "\"/></entry></asx>", "video/x-ms-asf");
    // Station addresses that answer with something other than audio.
    m_server.addFile(QStringLiteral("/page"), "<!DOCTYPE html><html><head><title>Moved</title></head><body>"
                                              "<p>This station has moved.</p></body></html>\n",
                    "text/html");
    // A fixed pattern, the same in every run: the bytes start 13, 151, 38 and repeat after 251.
    // The largest product, 16383 * 7919, still fits an int.
    QByteArray noise(16384, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    m_server.addFile(QStringLiteral("/noise"), noise, "application/octet-stream");
    m_server.addFile(QStringLiteral("/empty.pls"), "[playlist]\nNumberOfEntries=0\n", "audio/x-scpls");
    // Readiness depends on the MP3 tone and the HLS files; the other encodings do not enter into
    // it.
    m_ready = !tone().isEmpty() && !hls.isEmpty();
}

QString LoopbackRadio::refusedUrl(const QString& path)
{
    // Port 0 lets the system pick a free port. The number has to be read before close(), because a
    // closed server reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}
