/*
 * Builds the updater window over a temporary folder and drives it from the tests. Files and
 * settings go into appFolder first, show() then creates the window over them, and clickStart()
 * runs its job to the end. Settings are written and read through the same section of one profile
 * file, so the helpers and the window must agree on its name.
 */
#include "tests/updater/UpdaterWindowFixture.h"

#include "common/ProfileFile.h"
#include "platform/Gb18030Codec.h"

#include "tests/support/NamedChild.h"
#include "tests/support/WaitFor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <optional>

std::string gb(const char* utf8)
{
    return Gb18030Codec::fromUnicode(QString::fromUtf8(utf8));
}

UpdaterWindow& UpdaterWindowTest::make(const QStringList& arguments)
{
    const ApplicationFolders folders{programFolder.empty() ? appFolder.path() : programFolder, appFolder.path()};
    // The new window is built before the old one is destroyed; references from an earlier call
    // dangle afterwards.
    mainWindow = std::make_unique<UpdaterWindow>(folders, arguments, dialogs);
    return *mainWindow;
}

UpdaterWindow& UpdaterWindowTest::show(const QStringList& arguments)
{
    make(arguments).show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    return *mainWindow;
}

void UpdaterWindowTest::writeTwoServers()
{
    writeServerList(gb("甲,http://a.example/\r\n乙,http://b.example/\r\n"));
}

void UpdaterWindowTest::writeServerList(const std::string& bytes)
{
    writeBytes(appFolder / "slist.dat", bytes);
}

void UpdaterWindowTest::writeSetting(const char* key, const std::string& value)
{
    ProfileFile(appFolder / "Ondalo.ini").writeString("update", key, value);
}

std::string UpdaterWindowTest::readSetting(const char* key) const
{
    return ProfileFile(appFolder / "Ondalo.ini").readString("update", key, "<absent>");
}

bool UpdaterWindowTest::hasSetting(const char* key) const
{
    // A key holding this very text would count as missing.
    return readSetting(key) != "<absent>";
}

void clickStart(UpdaterWindow& form)
{
    QTest::mouseClick(named<QPushButton>(form, "startButton"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&form] { return !form.jobRunning(); }, 60000)) << "the job did not end";
}

QString shownCause(UpdaterWindow& form)
{
    auto* cause = named<QLabel>(form, "causeLabel");
    if (cause->isHidden())
        return QString();
    // heightForWidth() is what the wrapped text needs at the label's present width.
    EXPECT_GE(cause->height(), cause->heightForWidth(cause->width())) << "the cause is cut";
    EXPECT_GE(cause->parentWidget()->contentsRect().bottom(), cause->geometry().bottom()) << "the cause is outside its panel";
    return cause->text().remove(QChar(0x200B));
}

bool closePlayers(PlayerLink& link, bool aborted)
{
    QObject context;
    // Stays empty until the answer comes, so a timeout fails the test and returns false.
    std::optional<bool> closed;
    link.close(&context, [aborted] { return aborted; }, [&closed](bool result) { closed = result; });
    EXPECT_TRUE(waitFor([&closed] { return closed.has_value(); }, 60000)) << "no answer";
    return closed.value_or(false);
}
