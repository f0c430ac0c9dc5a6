/*
 * Locates the program's folders and makes those for the user's files before the caller gets any
 * paths. Both steps share one try block, so a refusal in either shows the error box and returns
 * nothing.
 */
#include "platform/StartFolders.h"

#include "platform/Dialogs.h"
#include "platform/ErrorTexts.h"
#include "platform/PrivateFolder.h"
#include "platform/UserConfigFolder.h"

#include <QCoreApplication>
#include <QFile>

std::optional<ApplicationFolders> startFolders(Dialogs& dialogs)
{
    try {
        ApplicationFolders folders =
            ApplicationFolders::locate(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
        makeDataFolder(folders);
        // Does nothing unless the config folder lies directly in userTempFolder().
        makeFallbackConfigFolder();
        return folders;
    } catch (const PrivateFolderError& error) {
        showErrorBox(dialogs, nullptr,
                     QCoreApplication::translate("ApplicationFolders", "数据文件夹不能使用，程序没有启动。\n%1")
                         .arg(translatedErrorText(QString::fromUtf8(error.what()))));
        return std::nullopt;
    }
}
