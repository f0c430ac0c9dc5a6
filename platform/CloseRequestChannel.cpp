/*
 * Builds the names under which windows take close requests: a folder, a stem hashed from the
 * title, and the stem with a pid appended. One process can find another's socket by listing the
 * folder for the stem.
 */
#include "platform/CloseRequestChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace CloseRequestChannel {

QString socketFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/ondalo-") + QString::number(::getuid());
    const QString folder = base + QStringLiteral("/ondalo");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString socketStem(const QString& title)
{
    // The first 16 hex digits give a short, slash-free name of fixed length, whatever the title
    // holds.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("window-") + QString::fromLatin1(hash) + QLatin1Char('-');
}

QString socketPath(const QString& title, qint64 pid)
{
    return socketFolder() + QLatin1Char('/') + socketStem(title) + QString::number(pid);
}

} // namespace CloseRequestChannel
