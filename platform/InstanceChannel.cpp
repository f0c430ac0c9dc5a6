/*
 * Names the lock and socket of a data folder and turns an argument list into request bytes and
 * back. Both paths share one hashed stem, so a folder's pair stays together. The decoder keeps no
 * state: it is given everything received so far and judges it afresh on each call.
 */
#include "platform/InstanceChannel.h"

#include "platform/CloseRequestChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <stdexcept>

namespace {

constexpr char Header[] = "ONDALO-OPEN 1\n";

// The same folder reached through a link or with a trailing slash is one player.
QString stem(const QString& dataFolder)
{
    QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so the cleaned absolute path,
    // with links unresolved, stands in.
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

QByteArray encodeRequest(const QStringList& arguments)
{
    QByteArray request(Header);
    for (const QString& argument : arguments)
        request += QUrl::toPercentEncoding(argument) + '\n';
    return request + '\n';
}

std::optional<QStringList> decodeRequest(const QByteArray& received)
{
    const QByteArray header(Header);
    // Compares only as much header as has arrived: "ONDA" passes and waits below, "GET" throws at
    // once.
    if (!received.startsWith(header.left(received.size())))
        throw std::invalid_argument("not a request of ours");
    if (received.size() < header.size())
        return std::nullopt;
    // Starts at the header's own line break, byte 13, so a request without arguments (15 bytes)
    // counts as whole.
    const qsizetype end = received.indexOf("\n\n", header.size() - 1);
    if (end < 0)
        return std::nullopt;
    if (end + 2 != received.size())
        throw std::invalid_argument("data after the request");
    QStringList arguments;
    const QByteArray body = received.mid(header.size(), end + 1 - header.size());
    for (const QByteArray& line : body.split('\n')) {
        if (!line.isEmpty())
            arguments << QUrl::fromPercentEncoding(line);
    }
    return arguments;
}

} // namespace InstanceChannel
