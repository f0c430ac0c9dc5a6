/*
 * Finds the program's icon files by path in the generic data folders and gathers them into one
 * QIcon, whose being null also answers whether the icon is installed.
 */
#include "platform/InstalledIcon.h"

#include <QSize>
#include <QStandardPaths>
#include <QString>

namespace {

// Empty when no data folder has the file.
QString installedFile(const QString& themeFolder, const QString& suffix)
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("icons/hicolor/%1/apps/%2.%3")
                                      .arg(themeFolder, QLatin1String(InstalledIcon::ThemeName), suffix));
}

} // namespace

QIcon InstalledIcon::windowIcon()
{
    QIcon icon;
    // The sizes must ascend for the break to work: with only 256 installed, 128 is tried in vain
    // and 256 still gets added.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // A larger size only where no window-sized one is installed.
        if (size > LargestWindowIcon && !icon.isNull())
            break;
        const QString file = installedFile(QStringLiteral("%1x%1").arg(size), QStringLiteral("png"));
        if (!file.isEmpty())
            icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull())
        return icon;
    const QString scalable = installedFile(QStringLiteral("scalable"), QStringLiteral("svg"));
    return scalable.isEmpty() ? QIcon() : QIcon(scalable);
}

bool InstalledIcon::installed()
{
    return !windowIcon().isNull();
}
