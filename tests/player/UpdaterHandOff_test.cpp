/*
 * Checks how a downloaded updater waiting in temp/ replaces the installed one, and how the updater
 * is then started. The settings file steers this: a version under [update] belongs to the waiting
 * copy, and after the install it stands under [Ver]. startUpdater tries the install first and then
 * starts whatever updater is there, with the recording shell noting the command instead of running
 * it.
 */
#include "common/ProfileFile.h"
#include "player/UpdaterHandOff.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;

class UpdaterHandOffTest : public ::testing::Test {
protected:
    // The tests write the waiting copy straight into this folder, so it has to exist beforehand.
    void SetUp() override { fs::create_directory(app / "temp"); }

    // Both sections use the key "update", so the section alone tells the waiting version from the
    // installed one. A missing key reads "<absent>", an emptied one "".
    std::string setting(const char* section) const
    {
        return ProfileFile(app / "Ondalo.ini").readString(section, "update", "<absent>");
    }
    QString program() const { return QString::fromStdString((app / "update").string()); }

    // app comes before handOff, whose initializer already needs the folder's path.
    TempDir app;
    RecordingShell shell;
    UpdaterHandOff handOff{ApplicationFolders::portable(app.path()), shell};
};

} // namespace

TEST_F(UpdaterHandOffTest, WaitingCopyIsInstalledOnlyWhenItsVersionIsRecorded)
{
    struct Case {
        const char* what;
        bool installed;       // an updater in the folder before
        bool waiting;         // a copy in temp/
        const char* settings; // Ondalo.ini before
        const char* expectedProgram;
        const char* expectedWaitingKey;
        const char* expectedVersionKey;
        bool waitingStays;
    } cases[] = {
        {"nothing waits", true, false, "[update]\r\nupdate=1.1\r\n", "old", "1.1", "<absent>", false},
        {"a copy without a version", true, true, "", "old", "<absent>", "<absent>", true},
        {"a copy with an empty version", true, true, "[update]\r\nupdate=\r\n", "old", "", "<absent>", true},
        {"a copy with its version", true, true, "[update]\r\nupdate=1.020401\r\n[Ver]\r\nupdate=1.020301\r\n", "new",
         "", "1.020401", false},
        {"no updater yet, a copy with its version", false, true, "[update]\r\nupdate=2002-04-01\r\n", "new", "",
         "2002-04-01", false},
    };
    // In the fourth case 1.020401 moves from [update] to [Ver], where it replaces 1.020301, and
    // the waiting copy is gone. Without a version, missing or empty, the old program stays and the
    // copy keeps waiting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both programs are removed because a case writes only those it needs; one left from the
        // case before would change its result.
        fs::remove(app / "update");
        fs::remove(app / "temp" / "update");
        if (c.installed)
            writeBytes(app / "update", "old");
        if (c.waiting)
            writeBytes(app / "temp" / "update", "new");
        writeBytes(app / "Ondalo.ini", c.settings);

        handOff.installWaitingUpdater();

        EXPECT_EQ(c.expectedProgram, readBytes(app / "update"));
        EXPECT_EQ(c.expectedWaitingKey, setting("update"));
        EXPECT_EQ(c.expectedVersionKey, setting("Ver"));
        EXPECT_EQ(c.waitingStays, fs::exists(app / "temp" / "update"));
        if (c.expectedProgram == std::string("new")) {
            EXPECT_NE(fs::perms::none, fs::status(app / "update").permissions() & fs::perms::owner_exec)
                << "an installed program can run";
        }
    }
}

TEST_F(UpdaterHandOffTest, FailedCopyChangesNothingAndIsTriedAgainLater)
{
    fs::create_directory(app / "update"); // not a file the copy can replace
    writeBytes(app / "temp" / "update", "new");
    writeBytes(app / "Ondalo.ini", "[update]\r\nupdate=1.2\r\n");
    // The failed install leaves the copy and its version in place, which is what makes the second
    // attempt below possible.
    handOff.startUpdater(QStringLiteral("online"));
    EXPECT_EQ("new", readBytes(app / "temp" / "update"));
    EXPECT_EQ("1.2", setting("update"));
    EXPECT_EQ("<absent>", setting("Ver"));
    EXPECT_TRUE(shell.programs.isEmpty()) << "no updater to start";

    // With the folder out of the way, the same call now installs the copy and starts it.
    fs::remove(app / "update");
    handOff.startUpdater(QStringLiteral("online"));
    EXPECT_EQ("new", readBytes(app / "update"));
    EXPECT_EQ(QStringList{program() + QStringLiteral(" online")}, shell.programs);
}

TEST_F(UpdaterHandOffTest, StartsTheUpdaterWithItsModeAsTheOnlyArgument)
{
    writeBytes(app / "update", "old");
    // An empty mode still counts as an argument, which is why the first recorded command ends in a
    // blank.
    for (const QString& mode : {QString(), QStringLiteral("online"), QStringLiteral("import")})
        handOff.startUpdater(mode);
    EXPECT_EQ((QStringList{program() + QStringLiteral(" "), program() + QStringLiteral(" online"),
                           program() + QStringLiteral(" import")}),
              shell.programs);
}

TEST_F(UpdaterHandOffTest, NoUpdaterNothingStarted)
{
    handOff.startUpdater(QStringLiteral("import"));
    EXPECT_TRUE(shell.programs.isEmpty());
}

TEST_F(UpdaterHandOffTest, AnInstallForEveryUserRunsItsOwnUpdaterAndInstallsNone)
{
    // The user's data folder is app; the programs live elsewhere.
    TempDir programs;
    writeBytes(programs / "update", "packaged");
    writeBytes(app / "temp" / "update", "downloaded");
    writeBytes(app / "Ondalo.ini", "[update]\r\nupdate=9.0\r\n");
    // The programs folder comes first, the data folder second. When the two differ, a waiting copy
    // is left alone even though its version is recorded.
    UpdaterHandOff installed({programs.path(), app.path()}, shell);

    installed.startUpdater(QStringLiteral("online"));

    EXPECT_EQ("packaged", readBytes(programs / "update"));
    EXPECT_EQ("downloaded", readBytes(app / "temp" / "update"));
    EXPECT_EQ("9.0", setting("update"));
    EXPECT_EQ(QStringList{QString::fromStdString((programs / "update").string()) + QStringLiteral(" online")},
              shell.programs);
}
