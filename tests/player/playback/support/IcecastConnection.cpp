/*
 * Serves one HTTP client from its request to the end of its stream. Incoming bytes gather until
 * the header is complete; the path is then looked up among the server's files first and its
 * streams second. A file or an error is sent whole and the connection closed, while a stream
 * starts a timer whose ticks send as much audio as the elapsed time calls for, with metadata woven
 * in, until the client leaves or the configured ending is due.
 */
#include "tests/player/playback/support/IcecastConnection.h"

#include <QTcpSocket>

#include <algorithm>

#include <sys/socket.h>

namespace {
constexpr int PumpMs = 20;
constexpr qint64 MaxBacklog = 256 * 1024; // a stalled client is not fed further
} // namespace

IcecastConnection::IcecastConnection(IcecastServer& server, QTcpSocket* socket)
    : QObject(socket)
    , m_server(server)
    , m_socket(socket)
{
    connect(m_socket, &QTcpSocket::readyRead, this, &IcecastConnection::onReadyRead);
    // Deleting the socket also deletes this object, its child; deleteLater holds that back until
    // the running slot has returned.
    connect(m_socket, &QTcpSocket::disconnected, m_socket, &QObject::deleteLater);
    connect(&m_pump, &QTimer::timeout, this, &IcecastConnection::pump);
}

void IcecastConnection::onReadyRead()
{
    // The request keeps its blank line once complete, so anything the client sends later is
    // ignored.
    if (m_pump.isActive() || m_request.contains("\r\n\r\n"))
        return;
    m_request += m_socket->readAll();
    const qsizetype end = m_request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = m_request.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    bool wantsMetadata = false;
    for (const QByteArray& line : lines) {
        const QByteArray header = line.trimmed().toLower();
        if (header.startsWith("icy-metadata:") && header.mid(13).trimmed() == "1")
            wantsMetadata = true;
    }
    answer(requestLine.value(1), wantsMetadata);
}

void IcecastConnection::answer(const QByteArray& rawPath, bool wantsMetadata)
{
    const QString path = QString::fromUtf8(rawPath);
    // Counted before the lookup, so a request answered with 404 counts too.
    ++m_server.m_requests[path];
    if (const auto file = m_server.m_files.constFind(path); file != m_server.m_files.constEnd()) {
        sendStatic("200 OK", file->second, file->first);
        return;
    }
    const auto stream = m_server.m_streams.constFind(path);
    // Empty audio must be turned away here, because nextAudio takes a remainder by its size.
    if (stream == m_server.m_streams.constEnd() || stream->audio.isEmpty()) {
        sendStatic("404 Not Found", "text/html", "<html><body><h1>404 Not Found</h1></body></html>");
        return;
    }
    // A copy, so later changes on the server do not touch a stream already running.
    m_stream = *stream;
    // The interval must be above 0, or nextAudio would cut chunks of no bytes and never finish.
    m_metadata = wantsMetadata && m_stream.metaInterval > 0;
    m_untilMeta = m_stream.metaInterval;
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: " + m_stream.contentType
        + "\r\nicy-pub: 0\r\nCache-Control: no-cache\r\n";
    if (!m_stream.name.isEmpty())
        head += "icy-name: " + m_stream.name + "\r\n";
    if (m_stream.announcesBitRate)
        head += "icy-br: " + QByteArray::number(m_stream.bitRateKbps) + "\r\n";
    if (m_metadata)
        head += "icy-metaint: " + QByteArray::number(m_stream.metaInterval) + "\r\n";
    m_socket->write(head + "\r\n");
    m_clock.start();
    // Sends the burst at once instead of waiting for the first tick.
    pump();
    m_pump.start(PumpMs);
}

void IcecastConnection::sendStatic(const QByteArray& status, const QByteArray& contentType, const QByteArray& body)
{
    m_socket->write("HTTP/1.0 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    m_socket->disconnectFromHost();
}

void IcecastConnection::pump()
{
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_pump.stop();
        return;
    }
    if (m_stream.ending != IcecastServer::Stream::Ending::Never && m_clock.elapsed() >= m_stream.endAfterMs) {
        endStream();
        return;
    }
    if (m_socket->bytesToWrite() > MaxBacklog)
        return;
    const qint64 bytesPerSecond =
        m_stream.bytesPerSecond > 0 ? m_stream.bytesPerSecond : qint64(m_stream.bitRateKbps) * 1000 / 8;
    // The total due is worked out from the start, so late ticks do not slow the stream. At 128
    // kbit/s (16000 bytes a second) with a burst of 65536, 73536 bytes are due after 500 ms.
    const qint64 due = m_stream.burstBytes + m_clock.elapsed() * bytesPerSecond / 1000;
    if (due > m_sent)
        m_socket->write(nextAudio(due - m_sent));
}

void IcecastConnection::endStream()
{
    using Ending = IcecastServer::Stream::Ending;
    m_pump.stop();
    if (m_stream.ending == Ending::Close)
        m_socket->disconnectFromHost();
    else if (m_stream.ending == Ending::Reset) {
        // A zero linger time makes the close a reset rather than a goodbye.
        const linger now{1, 0};
        setsockopt(static_cast<int>(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        m_socket->abort();
    }
    // Silence: the socket stays open and quiet until the client leaves.
}

QByteArray IcecastConnection::nextAudio(qint64 count)
{
    QByteArray out;
    while (count > 0) {
        // A chunk ends at the nearest of three points: the count asked for, the end of the loop,
        // or the next metadata block.
        qint64 chunk = std::min(count, m_stream.audio.size() - m_audioPos);
        if (m_metadata)
            chunk = std::min(chunk, m_untilMeta);
        out += m_stream.audio.mid(m_audioPos, chunk);
        m_audioPos = (m_audioPos + chunk) % m_stream.audio.size();
        m_sent += chunk;
        count -= chunk;
        if (m_metadata && (m_untilMeta -= chunk) == 0) {
            m_untilMeta = m_stream.metaInterval;
            QByteArray block;
            const qint64 every = std::max(1, m_stream.titleEvery);
            // With titleEvery at 3, titles go into blocks 0, 3 and 6.
            const qint64 index = m_metaBlocks / every;
            if (m_metaBlocks % every == 0 && index < m_stream.titles.size()) {
                block = "StreamTitle='" + m_stream.titles.at(index) + "';";
                // The length byte counts units of 16, so the block is padded with zeros: a title
                // of "Song" makes 19 bytes, 13 zeros bring it to 32, and the length byte is 2. A
                // block without a title is a single zero byte.
                block.append((16 - block.size() % 16) % 16, '\0');
            }
            ++m_metaBlocks;
            out += static_cast<char>(block.size() / 16);
            out += block;
        }
    }
    return out;
}
