#include "platform/PrivateFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;

mode_t modeOf(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

void makeFolder(const fs::path& folder, mode_t mode)
{
    fs::create_directories(folder);
    ::chmod(folder.c_str(), mode); // the umask has no say
}

} // namespace

// What is at the folder's place, and what becomes of it: used (made 0700, or
// kept as it is when only its owner may write in it), or refused with a
// message that names it and says why, everything there left as it was.
TEST(PrivateFolder, OnlyAFolderOfTheUsersOwnIsUsed)
{
    struct Case {
        const char* what;
        const char* folderName;
        std::function<void(const fs::path& folder, const fs::path& root)> make;
        bool anotherUsersOwner; // the check expects another user: the folder is not ours
        bool needsRoot;         // the folder is given to nobody
        std::string error;      // with FOLDER for the folder's path, empty when used
        mode_t mode;            // the folder's mode afterwards
    };
    const Case cases[] = {
        {"missing", "ondalo", [](const fs::path&, const fs::path&) {}, false, false, "", 0700},
        {"missing, and the folders above it", "a/b/ondalo", [](const fs::path&, const fs::path&) {}, false, false, "",
         0700},
        {"ours, anyone may write in it", "ondalo", [](const fs::path& f, const fs::path&) { makeFolder(f, 0777); },
         false, false, "", 0700},
        {"ours, others may only read it", "ondalo", [](const fs::path& f, const fs::path&) { makeFolder(f, 0755); },
         false, false, "", 0755},
        {"another user's, open to all, a catalogue planted in it", "ondalo",
         [](const fs::path& f, const fs::path&) {
             makeFolder(f, 0777);
             writeBytes(f / "dttree.dat", "planted");
         },
         true, false, "文件夹 FOLDER 属于另一个用户（用户号 " + std::to_string(::getuid()) + "），程序不使用它", 0777},
        {"given to nobody", "ondalo",
         [](const fs::path& f, const fs::path&) {
             makeFolder(f, 0777);
             ASSERT_EQ(0, ::chown(f.c_str(), Nobody, Nobody));
         },
         false, true, "文件夹 FOLDER 属于另一个用户（用户号 65534），程序不使用它", 0777},
        {"a link to a folder of ours", "ondalo",
         [](const fs::path& f, const fs::path& root) {
             makeFolder(root / "elsewhere", 0777);
             fs::create_directory_symlink(root / "elsewhere", f);
         },
         false, false, "文件夹 FOLDER 是符号链接，程序不使用它", 0777},
        {"a file", "ondalo", [](const fs::path& f, const fs::path&) {
             writeBytes(f, "mine");
             ::chmod(f.c_str(), 0644);
         }, false, false,
         "FOLDER 不是文件夹，程序不使用它", 0644},
        {"a file above it", "blocked/ondalo",
         [](const fs::path&, const fs::path& root) { writeBytes(root / "blocked", "mine"); }, false, false,
         "不能创建文件夹 FOLDER：路径中有一处不是文件夹", 0},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue; // only root can give a folder to another user
        TempDir root;
        const fs::path folder = root / c.folderName;
        c.make(folder, root.path());
        const std::string before = fs::is_regular_file(folder / "dttree.dat") ? readBytes(folder / "dttree.dat") : "";
        const uid_t owner = c.anotherUsersOwner ? ::getuid() + 1 : ::getuid();
        std::string error;
        try {
            makePrivateFolder(folder, owner);
        } catch (const PrivateFolderError& refused) {
            error = refused.what();
        }
        std::string expected = c.error;
        if (const size_t at = expected.find("FOLDER"); at != std::string::npos)
            expected.replace(at, 6, folder.string());
        EXPECT_EQ(expected, error) << c.what;
        EXPECT_EQ(c.mode, modeOf(folder)) << c.what;
        if (!before.empty()) {
            EXPECT_EQ(before, readBytes(folder / "dttree.dat")) << c.what;
        }
    }
}
