/*
 * Collects one request and answers it once: a file or a 404 ends the connection, while a stream is
 * fed by a timer. Pump works out from the clock how many bytes are due, and NextAudio cuts them
 * from the looped audio with metadata in between. The sent count, audio offset and metadata
 * countdown carry over between ticks.
 */
#include "IcecastConnection.h"

#include <QTcpSocket>

namespace {
constexpr int PumpMs = 20;
constexpr qint64 MaxBacklog = 256 * 1024; // a stalled client is not fed further
} // namespace

IcecastConnection::IcecastConnection(IcecastServer& server, QTcpSocket* socket)
    : QObject(socket)
    , FServer(server)
    , FSocket(socket)
{
    connect(FSocket, &QTcpSocket::readyRead, this, &IcecastConnection::OnReadyRead);
    // This object is the socket's child and goes with it. The delay keeps the socket alive while
    // its signal is being handled.
    connect(FSocket, &QTcpSocket::disconnected, FSocket, &QObject::deleteLater);
    connect(&FPump, &QTimer::timeout, this, &IcecastConnection::Pump);
}

void IcecastConnection::OnReadyRead()
{
    // Bytes after the end of the header are ignored.
    if (FPump.isActive() || FRequest.contains("\r\n\r\n"))
        return;
    FRequest += FSocket->readAll();
    const qsizetype end = FRequest.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = FRequest.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    bool wantsMetadata = false;
    for (const QByteArray& line : lines) {
        const QByteArray header = line.trimmed().toLower();
        // The header name with its colon is 13 characters long.
        if (header.startsWith("icy-metadata:") && header.mid(13).trimmed() == "1")
            wantsMetadata = true;
    }
    Answer(requestLine.value(1), wantsMetadata);
}

void IcecastConnection::Answer(const QByteArray& rawPath, bool wantsMetadata)
{
    const QString path = QString::fromUtf8(rawPath);
    // Counted before the lookup, so a 404 counts too.
    ++FServer.FRequests[path];
    if (const auto file = FServer.FFiles.constFind(path); file != FServer.FFiles.constEnd()) {
        SendStatic("200 OK", file->second, file->first);
        return;
    }
    const auto stream = FServer.FStreams.constFind(path);
    // Empty audio must not reach NextAudio, which takes a remainder by its size.
    if (stream == FServer.FStreams.constEnd() || stream->audio.isEmpty()) {
        SendStatic("404 Not Found", "text/html", "<html><body><h1>404 Not Found</h1></body></html>");
        return;
    }
    FStream = *stream;
    FMetadata = wantsMetadata && FStream.metaInterval > 0;
    FUntilMeta = FStream.metaInterval;
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: " + FStream.contentType
        + "\r\nicy-name: Ondalo loopback\r\nicy-br: " + QByteArray::number(FStream.bitRateKbps)
        + "\r\nicy-pub: 0\r\nCache-Control: no-cache\r\n";
    if (FMetadata)
        head += "icy-metaint: " + QByteArray::number(FStream.metaInterval) + "\r\n";
    FSocket->write(head + "\r\n");
    FClock.start();
    Pump();
    FPump.start(PumpMs);
}

void IcecastConnection::SendStatic(const QByteArray& status, const QByteArray& contentType, const QByteArray& body)
{
    FSocket->write("HTTP/1.0 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Closes once the pending bytes are written.
    FSocket->disconnectFromHost();
}

void IcecastConnection::Pump()
{
    if (FSocket->state() != QAbstractSocket::ConnectedState) {
        FPump.stop();
        return;
    }
    // Skipped bytes stay due and follow in a later tick.
    if (FSocket->bytesToWrite() > MaxBacklog)
        return;
    // A total since the start, so late ticks do not slow the stream: at 128 kbps, 1000 ms add
    // 16000 bytes to the burst.
    const qint64 due = FStream.burstBytes + FClock.elapsed() * FStream.bitRateKbps * 1000 / 8 / 1000;
    if (due > FSent)
        FSocket->write(NextAudio(due - FSent));
}

QByteArray IcecastConnection::NextAudio(qint64 count)
{
    QByteArray out;
    while (count > 0) {
        // A chunk ends at the loop's end or the next metadata point if either comes first.
        qint64 chunk = std::min(count, FStream.audio.size() - FAudioPos);
        if (FMetadata)
            chunk = std::min(chunk, FUntilMeta);
        out += FStream.audio.mid(FAudioPos, chunk);
        FAudioPos = (FAudioPos + chunk) % FStream.audio.size();
        FSent += chunk;
        count -= chunk;
        if (FMetadata && (FUntilMeta -= chunk) == 0) {
            FUntilMeta = FStream.metaInterval;
            QByteArray block;
            if (!FTitleSent && !FStream.title.isEmpty()) {
                block = "StreamTitle='" + FStream.title + "';";
                // Pads to a multiple of 16: a four-letter title makes 19 bytes, gets 13 more and
                // has length byte 2.
                block.append((16 - block.size() % 16) % 16, '\0');
                FTitleSent = true;
            }
            // Sent even for an empty block, as a zero, because the client expects a length byte at
            // each interval.
            out += static_cast<char>(block.size() / 16);
            out += block;
        }
    }
    return out;
}
