/*
 * Checks where the program keeps its data and how that folder is first filled. The data stays
 * beside the program when that folder can be written and holds no marker file; otherwise it goes
 * to the user's data folder, which follows HOME and XDG_DATA_HOME. The fixture builds a program
 * folder inside a temporary home and points both variables away from the real user, so each test
 * starts from the same state. The seeding tests pass the located folders on to seedDataFolder and
 * look at the files it leaves.
 */
#include "platform/ApplicationFolders.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

// An environment variable set (empty: removed) for the life of a test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // or unsetenv has run.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        // An empty optional means the variable was not set before, which is different from set to
        // an empty text, so it is removed again.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The order of the members matters: the paths and HOME are made from home, so it comes first.
// Destruction runs the other way round, so the variables are restored before the temporary folder
// goes.
class ApplicationFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(programFolder);
        for (const char* name : {"dttree.dat", "dtlb.dat", "slist.dat"})
            writeBytes(programFolder / name, std::string("shipped ") + name);
    }

    fs::path dataFolder() const { return home / ".local" / "share" / "ondalo"; }

    TempDir home;
    fs::path programFolder = home / "program";
    ScopedVariable homeVariable{"HOME", home.path().string()};
    ScopedVariable noDataHome{"XDG_DATA_HOME", ""};
    // Ondalo.ini is listed but SetUp does not write it, so seeding also meets a name that was not
    // shipped.
    const std::vector<std::string> shipped{"dttree.dat", "dtlb.dat", "Ondalo.ini", "slist.dat"};
};

} // namespace

TEST_F(ApplicationFoldersTest, DataStaysBesideAProgramItMayWriteBesideUnlessInstalledForEveryUser)
{
    EXPECT_FALSE(ApplicationFolders::locate(programFolder).isSystemInstall());
    EXPECT_EQ(programFolder, ApplicationFolders::locate(programFolder).dataFolder);

    // An empty file is enough: its presence marks the installation for every user.
    writeBytes(programFolder / SystemInstallMarker, "");
    const ApplicationFolders installed = ApplicationFolders::locate(programFolder);
    EXPECT_TRUE(installed.isSystemInstall());
    EXPECT_EQ(programFolder, installed.programFolder);
    EXPECT_EQ(dataFolder(), installed.dataFolder);
}

TEST_F(ApplicationFoldersTest, AProgramFolderThatCannotBeWrittenKeepsTheDataWithTheUser)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write in any folder; the marker case covers root";
    fs::permissions(programFolder, fs::perms::owner_read | fs::perms::owner_exec);
    const ApplicationFolders folders = ApplicationFolders::locate(programFolder);
    // Given back before the check, since files in a folder without write permission cannot be
    // deleted during cleanup.
    fs::permissions(programFolder, fs::perms::owner_all);
    EXPECT_EQ(dataFolder(), folders.dataFolder);
}

TEST_F(ApplicationFoldersTest, UserDataFolderFollowsTheXdgRules)
{
    struct Case {
        const char* dataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"", home / ".local/share/ondalo"},
        {"/srv/data", "/srv/data/ondalo"},
        {"relative/data", home / ".local/share/ondalo"}, // not absolute: ignored
    };
    for (const Case& c : cases) {
        // Hides the fixture's setting for one round of the loop. The first case has an empty
        // value, which ScopedVariable turns into a removed variable.
        ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(c.expected, userDataFolder()) << c.dataHome;
    }
}

TEST_F(ApplicationFoldersTest, SeedingCopiesOnlyWhatTheUserDoesNotHave)
{
    writeBytes(programFolder / SystemInstallMarker, "");
    const ApplicationFolders folders = ApplicationFolders::locate(programFolder);
    fs::create_directories(dataFolder());
    writeBytes(dataFolder() / "dttree.dat", "the user's own tree");

    seedDataFolder(folders, shipped);

    EXPECT_EQ("the user's own tree", readBytes(dataFolder() / "dttree.dat"));
    EXPECT_EQ("shipped dtlb.dat", readBytes(dataFolder() / "dtlb.dat"));
    EXPECT_EQ("shipped slist.dat", readBytes(dataFolder() / "slist.dat"));
    EXPECT_FALSE(fs::exists(dataFolder() / "Ondalo.ini")) << "nothing shipped, nothing made";
    EXPECT_TRUE(fs::is_directory(dataFolder() / "temp"));
    // The four entries are dttree.dat, dtlb.dat, slist.dat and temp; a temporary copy left by
    // seeding would make it five.
    EXPECT_EQ(4, std::distance(fs::directory_iterator(dataFolder()), fs::directory_iterator()))
        << "three files, temp and nothing left over";

    // A later start after the user changed the catalogue keeps the change.
    writeBytes(dataFolder() / "dtlb.dat", "the user's records");
    seedDataFolder(folders, shipped);
    EXPECT_EQ("the user's records", readBytes(dataFolder() / "dtlb.dat"));
}

TEST_F(ApplicationFoldersTest, SeedingNothingWhereProgramAndDataShareTheFolder)
{
    // portable() uses one folder for program and data, so there is nothing to copy and not even
    // temp is made.
    seedDataFolder(ApplicationFolders::portable(programFolder), shipped);
    EXPECT_FALSE(fs::exists(programFolder / "temp"));
    EXPECT_FALSE(fs::exists(dataFolder()));
}

TEST_F(ApplicationFoldersTest, ADataFolderThatCannotBeMadeIsNamedInTheError)
{
    // A file where the folder should be: even root cannot make it.
    writeBytes(home / "blocked", "");
    // The data folder becomes blocked/ondalo, below a regular file, so creating it fails whatever
    // the permissions are.
    ScopedVariable dataHome("XDG_DATA_HOME", (home / "blocked").string());
    writeBytes(programFolder / SystemInstallMarker, "");
    try {
        seedDataFolder(ApplicationFolders::locate(programFolder), shipped);
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ("不能创建文件 " + (home / "blocked/ondalo/temp").string(), error.what());
    }
    EXPECT_EQ("", readBytes(home / "blocked"));
}
