/*
 * Turns a data folder into the paths of its lock file and socket, and a start's arguments into
 * request bytes and back. Both paths share one stem, so the lock and the socket of a folder stay
 * together. decodeRequest keeps nothing between calls, so it must be given everything received so
 * far each time.
 */
#include "platform/InstanceChannel.h"

#include "platform/CloseRequestChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr char Header[] = "ONDALO-OPEN 1\n";
constexpr char HeaderWithToken[] = "ONDALO-OPEN 2\n";

// The same folder reached through a link or with a trailing slash is one player.
QString stem(const QString& dataFolder)
{
    QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // then serves as the key.
    const QString key = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return CloseRequestChannel::socketFolder() + QStringLiteral("/player-") + QString::fromLatin1(hash);
}

} // namespace

namespace InstanceChannel {

QString lockPath(const QString& dataFolder)
{
    return stem(dataFolder) + QStringLiteral(".lock");
}

QString socketPath(const QString& dataFolder)
{
    return stem(dataFolder) + QStringLiteral(".socket");
}

QByteArray encodeRequest(const QStringList& arguments, const QString& activationToken)
{
    QByteArray request(activationToken.isEmpty() ? Header : HeaderWithToken);
    if (!activationToken.isEmpty())
        request += QUrl::toPercentEncoding(activationToken) + '\n';
    for (const QString& argument : arguments)
        request += QUrl::toPercentEncoding(argument) + '\n';
    return request + '\n';
}

std::optional<Request> decodeRequest(const QByteArray& received)
{
    // Both headers are as long, and differ in their last characters only.
    const QByteArray header(received.startsWith(HeaderWithToken) ? HeaderWithToken : Header);
    const QByteArray headerWithToken(HeaderWithToken);
    // Compares only what has arrived: "ONDA" passes and waits for more, while a wrong first byte
    // is refused at once.
    const qsizetype known = std::min(received.size(), header.size());
    if (!received.startsWith(header.left(known)) && !received.startsWith(headerWithToken.left(known)))
        throw std::invalid_argument("not a request of ours");
    if (received.size() < header.size())
        return std::nullopt;
    // Starts at the header's own line break, so a request without arguments is found too: its
    // header is 14 bytes, end is 13 and the body is empty.
    const qsizetype end = received.indexOf("\n\n", header.size() - 1);
    if (end < 0)
        return std::nullopt;
    if (end + 2 != received.size())
        throw std::invalid_argument("data after the request");
    QList<QByteArray> lines = received.mid(header.size(), end + 1 - header.size()).split('\n');
    Request request;
    if (header == headerWithToken) {
        if (lines.isEmpty() || lines.constFirst().isEmpty())
            throw std::invalid_argument("no token after its header");
        request.activationToken = QUrl::fromPercentEncoding(lines.takeFirst());
    }
    for (const QByteArray& line : std::as_const(lines)) {
        // The body ends with a line break, so split() leaves an empty last piece that is no
        // argument.
        if (!line.isEmpty())
            request.arguments << QUrl::fromPercentEncoding(line);
    }
    return request;
}

} // namespace InstanceChannel
