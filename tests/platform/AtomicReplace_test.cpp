/*
 * Checks that replacing a file leaves only the new content under its name, and that the cleanup of
 * save files left by a killed program takes no others. A save file is recognised by a name, the
 * marker and six characters after it, and one that is locked with flock counts as still being
 * written.
 */
#include "platform/AtomicReplace.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Lists folders and links as well as files, so a comparison with the result notices anything
// removed or left over.
std::set<std::string> fileNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(AtomicReplace, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    writeBytes(dir / "dttree.dat", "old");
    ASSERT_TRUE(replaceFileAtomically(dir / "dttree.dat", "new content"));
    EXPECT_EQ("new content", readBytes(dir / "dttree.dat"));
    EXPECT_EQ((std::set<std::string>{"dttree.dat"}), fileNames(dir.path()));
}

TEST(AtomicReplace, StaleSaveFilesGoOnlyWhenTheyAreOursAndNobodyHoldsThem)
{
    TempDir dir;
    const std::string marker(SaveFileMarker);
    // Left by kills during saves: removed.
    writeBytes(dir / ("dttree.dat" + marker + "a1B2c3"), "half a tree");
    writeBytes(dir / ("Ondalo.ini" + marker + "zzzzzz"), "");
    // Not ours, or not stale: kept.
    const std::set<std::string> kept{
        "dttree.dat",
        "dttree.dat.bad",
        "notes" + marker + "12345",        // five characters: not our pattern
        "notes" + marker + "1234567",      // seven
        marker + "abcdef",                 // no file name in front
        "held.dat" + marker + "q1w2e3",    // being written right now
        "folder" + marker + "abcdef",      // a folder
        "link" + marker + "abcdef",        // a symbolic link
    };
    for (const std::string& name : kept)
        writeBytes(dir / name, "user data");
    // The loop above made an ordinary file under every name; these two are exchanged for a folder
    // and a link.
    std::filesystem::remove(dir / ("folder" + marker + "abcdef"));
    std::filesystem::create_directory(dir / ("folder" + marker + "abcdef"));
    std::filesystem::remove(dir / ("link" + marker + "abcdef"));
    // The target is relative and so resolves to the dttree.dat beside the link.
    std::filesystem::create_symlink("dttree.dat", dir / ("link" + marker + "abcdef"));
    const int writer = ::open((dir / ("held.dat" + marker + "q1w2e3")).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // A flock lock belongs to this opening of the file, so it also holds against another opening
    // in the same process, until the descriptor is closed.
    ASSERT_EQ(0, ::flock(writer, LOCK_EX));

    EXPECT_EQ(2, removeStaleSaveFiles(dir.path()));
    ::close(writer);
    EXPECT_EQ(kept, fileNames(dir.path()));
    EXPECT_EQ("user data", readBytes(dir / "dttree.dat")) << "the link's target is untouched";
}

TEST(AtomicReplace, MissingFolderRemovesNothing)
{
    TempDir dir;
    // The subfolder was never made; the result is 0, not an error.
    EXPECT_EQ(0, removeStaleSaveFiles(dir / "temp"));
}
