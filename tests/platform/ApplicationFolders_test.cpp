/*
 * Checks where the program's files go and how the user's data folder is filled, with the
 * environment pointed at a temporary home. ApplicationFolders::locate chooses the folders from the
 * program folder's marker and permissions and from the environment; makeDataFolder and
 * seedDataFolder then create and fill what it chose. The variables must therefore be set before
 * locate is called. A refusal comes as a PrivateFolderError, whose text the tests compare in full.
 */
#include "platform/ApplicationFolders.h"

#include "platform/PrivateFolder.h"
#include "platform/UserConfigFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace {

// An environment variable set (empty: removed) for the life of a test.
class ScopedVariable {
public:
    // The name is kept as a pointer, so it must outlive the object; the callers pass string
    // literals. The old value is copied before setenv or unsetenv can make getenv's pointer
    // invalid.
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        // A variable that was set but empty is put back as empty, and one that was not set is
        // removed.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// What a folder's refusal says; empty when the folder was used.
std::string refusal(const std::function<void()>& make)
{
    try {
        make();
    } catch (const PrivateFolderError& error) {
        // An exception of another type passes through and fails the test.
        return error.what();
    }
    return {};
}

// Ondalo.ini is named in shipped but not written by SetUp, so seeding meets a file that the
// program folder lacks.
class ApplicationFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(programFolder);
        for (const char* name : {"dttree.dat", "dtlb.dat", "slist.dat"})
            writeBytes(programFolder / name, std::string("shipped ") + name);
    }

    fs::path dataFolder() const { return home / ".local" / "share" / "ondalo"; }

    // The order matters: later members are built from home, and they are destroyed before it, so
    // the variables are restored before the folder goes.
    TempDir home;
    fs::path programFolder = home / "program";
    ScopedVariable homeVariable{"HOME", home.path().string()};
    ScopedVariable noDataHome{"XDG_DATA_HOME", ""};
    const std::vector<std::string> shipped{"dttree.dat", "dtlb.dat", "Ondalo.ini", "slist.dat"};
};

} // namespace

TEST_F(ApplicationFoldersTest, DataStaysBesideAProgramItMayWriteBesideUnlessInstalledForEveryUser)
{
    EXPECT_FALSE(ApplicationFolders::locate(programFolder).isSystemInstall());
    EXPECT_EQ(programFolder, ApplicationFolders::locate(programFolder).dataFolder);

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
    // Write permission is given back right after locate, before the check, so that the temporary
    // folder can be removed whatever the result.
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
        // Hides the fixture's setting for one pass. The empty case removes the variable, so it
        // stands for an unset one.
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
    EXPECT_EQ(4, std::distance(fs::directory_iterator(dataFolder()), fs::directory_iterator()))
        << "three files, temp and nothing left over";

    // A later start after the user changed the catalogue keeps the change.
    writeBytes(dataFolder() / "dtlb.dat", "the user's records");
    seedDataFolder(folders, shipped);
    EXPECT_EQ("the user's records", readBytes(dataFolder() / "dtlb.dat"));
}

TEST_F(ApplicationFoldersTest, SeedingNothingWhereProgramAndDataShareTheFolder)
{
    // With one folder in both roles there is nothing to copy, and temp is not made either.
    seedDataFolder(ApplicationFolders::portable(programFolder), shipped);
    EXPECT_FALSE(fs::exists(programFolder / "temp"));
    EXPECT_FALSE(fs::exists(dataFolder()));
}

TEST_F(ApplicationFoldersTest, ADataFolderThatCannotBeMadeIsNamedInTheError)
{
    // A file where the folder should be: even root cannot make it.
    writeBytes(home / "blocked", "");
    // The path is absolute, so it is taken, and the data folder becomes blocked/ondalo below a
    // plain file.
    ScopedVariable dataHome("XDG_DATA_HOME", (home / "blocked").string());
    writeBytes(programFolder / SystemInstallMarker, "");
    const ApplicationFolders folders = ApplicationFolders::locate(programFolder);
    const std::string refused = "不能创建文件夹 " + (home / "blocked/ondalo").string() + "：路径中有一处不是文件夹";
    EXPECT_EQ(refused, refusal([&] { makeDataFolder(folders); }));
    EXPECT_EQ(refused, refusal([&] { seedDataFolder(folders, shipped); }));
    EXPECT_EQ("", readBytes(home / "blocked"));
}

// Without a home folder the user's files go to the temporary folder, into a
// folder of the user's own: never one that another user made first.
TEST_F(ApplicationFoldersTest, WithoutAHomeTheFilesStayInAFolderOfTheUsersOwn)
{
    const fs::path temp = home / "tmp";
    fs::create_directory(temp);
    // Keeps the fallback inside this test's own folder, so the shared temporary folder of the
    // machine is not used.
    ScopedVariable tempVariable("TMPDIR", temp.string());
    ScopedVariable noHome("HOME", "");
    ScopedVariable noConfigHome("XDG_CONFIG_HOME", "");
    writeBytes(programFolder / SystemInstallMarker, "");
    // Another user was there first, where a folder named for no user would be.
    for (const fs::path& planted : {temp / "ondalo", temp / "ondalo" / "data"}) {
        fs::create_directories(planted);
        fs::permissions(planted, fs::perms::all);
        writeBytes(planted / "dttree.dat", "planted");
    }

    const ApplicationFolders folders = ApplicationFolders::locate(programFolder);
    // For user number 1000 this is "ondalo-1000", which differs from the planted "ondalo".
    const fs::path own = temp / ("ondalo-" + std::to_string(::getuid()));
    EXPECT_EQ(own / "data", folders.dataFolder);
    EXPECT_EQ(own / "config", userConfigFolder());
    seedDataFolder(folders, shipped);
    makeFallbackConfigFolder();
    EXPECT_EQ("shipped dttree.dat", readBytes(folders.dataFolder / "dttree.dat"));
    for (const fs::path& folder : {own, folders.dataFolder, userConfigFolder()}) {
        struct stat status {};
        // lstat looks at the entry itself, so a symbolic link would show its own mode and not that
        // of its target. The mask 07777 includes the set-id and sticky bits, so 0700 matches only
        // with none of them set.
        ASSERT_EQ(0, ::lstat(folder.c_str(), &status));
        EXPECT_EQ(::getuid(), status.st_uid);
        EXPECT_EQ(0700u, status.st_mode & 07777u) << folder;
    }
    EXPECT_EQ("planted", readBytes(temp / "ondalo" / "dttree.dat"));

    if (::geteuid() != 0)
        return; // only root can give the folder to another user
    // The same folder made first by another user: refused, left as it was.
    fs::remove_all(own);
    fs::create_directories(own / "data");
    writeBytes(own / "data" / "dttree.dat", "planted");
    fs::permissions(own, fs::perms::all);
    // The owner changes for this folder alone, not for the data folder inside it, so the refusal
    // must come from checking the parent too.
    ASSERT_EQ(0, ::chown(own.c_str(), 65534, 65534));
    const std::string refused = "文件夹 " + own.string() + " 属于另一个用户（用户号 65534），程序不使用它";
    // Named without a word: the programs locate their folders before they can show one.
    EXPECT_NO_THROW(ApplicationFolders::locate(programFolder));
    EXPECT_EQ(refused, refusal([&] { makeDataFolder(ApplicationFolders::locate(programFolder)); }));
    EXPECT_EQ(refused, refusal(makeFallbackConfigFolder));
    EXPECT_EQ("planted", readBytes(own / "data" / "dttree.dat"));
    // The one entry is the planted file, so the refusal came before anything else was made in the
    // folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(own / "data"), fs::directory_iterator()));
}
