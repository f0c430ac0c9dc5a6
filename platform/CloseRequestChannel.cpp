/*
 * Builds the socket path where a player listens and a requester looks: the private folder, a stem
 * hashed from the title, then the process id.
 */
#include "platform/CloseRequestChannel.h"

#include "platform/PrivateFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>

namespace CloseRequestChannel {

QString socketFolder()
{
    // Qt gives no runtime folder but one of the user's own, 0700.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const std::filesystem::path base =
        runtime.isEmpty() ? userTempFolder() : std::filesystem::path(QFile::encodeName(runtime).toStdString());
    const std::filesystem::path folder = base / "ondalo";
    makePrivateFolder(folder);
    return QFile::decodeName(folder.c_str());
}

QString socketStem(const QString& title)
{
    // A title of any length or characters becomes 16 hex digits, so slashes in it cannot alter the
    // path; the closing dash keeps the process id apart.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("window-") + QString::fromLatin1(hash) + QLatin1Char('-');
}

QString socketPath(const QString& title, qint64 pid)
{
    return socketFolder() + QLatin1Char('/') + socketStem(title) + QString::number(pid);
}

} // namespace CloseRequestChannel
