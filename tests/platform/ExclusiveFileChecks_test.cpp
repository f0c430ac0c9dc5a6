// A pipe, folder or device where a data file belongs: every way of opening
// or replacing a data file refuses it at once, naming the file, and leaves it
// as it was. A pipe opened for reading would wait for a writer for ever.

#include "platform/AtomicReplace.h"
#include "platform/ExclusiveFile.h"
#include "platform/ExclusiveFileChecks.h"
#include "tests/platform/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// Tries each kind of special file with each open mode, then with the plain reader and the atomic
// replacement. A fresh folder for each kind keeps them apart.
TEST(ExclusiveFileChecks, SpecialFilesAreRefusedWithoutBlockingAndStayAsTheyWere)
{
    const ExclusiveFile::Mode modes[] = {ExclusiveFile::Mode::ReadOnly, ExclusiveFile::Mode::ReadWrite,
                                         ExclusiveFile::Mode::Create, ExclusiveFile::Mode::Keep};
    for (const SpecialFileCase& c : specialFileCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir / "dttree.dat";
        c.make(path);
        // Taken before the first attempt and compared after the last, so a change by any of them
        // shows.
        const std::string before = describeFile(path);
        for (const ExclusiveFile::Mode mode : modes) {
            try {
                // Waiting is allowed here on purpose: it must not turn into waiting on the special
                // file itself.
                ExclusiveFile file(path, mode, ExclusiveFile::Wait::Yes);
                ADD_FAILURE() << "opened, mode " << static_cast<int>(mode);
            } catch (const SpecialFileError& error) {
                EXPECT_EQ(error.path(), path);
                EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
            }
        }
        EXPECT_THROW(readRegularFile(path, 1024), SpecialFileError);
        // Replacement reports the refusal by its result, where the two readers throw.
        EXPECT_FALSE(replaceFileAtomically(path, "new"));
        EXPECT_EQ(describeFile(path), before);
    }
}

TEST(ExclusiveFileChecks, TheMessageSaysWhatTheFileIs)
{
    const std::pair<FileKind, const char*> cases[] = {
        {FileKind::Pipe, "命名管道"}, {FileKind::Folder, "文件夹"}, {FileKind::Device, "设备"},
        {FileKind::Socket, "套接字"}, {FileKind::Other, "特殊文件"},
    };
    for (const auto& [kind, word] : cases)
        EXPECT_EQ(std::string(SpecialFileError("/d/dtlb.dat", {kind, false}).what()),
                  std::string("文件 /d/dtlb.dat 是") + word + "，不是普通文件，程序不读取也不替换它");
    TempDir dir;
    const auto path = dir / "Ondalo.ini";
    // A link to a device needs no special rights to make. The kind reported is that of the link's
    // target, and throughLink tells that a link led there.
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_EQ(fileKindOf(path).kind, FileKind::Device);
    EXPECT_TRUE(fileKindOf(path).throughLink);
}

// The refusal concerns what a link leads to, not links as such: both ways of reading take the
// content of the regular file behind it.
TEST(ExclusiveFileChecks, ALinkToARegularFileIsFollowedAsBefore)
{
    TempDir dir;
    writeBytes(dir / "elsewhere.dat", "content");
    std::filesystem::create_symlink(dir / "elsewhere.dat", dir / "dtlb.dat");
    ExclusiveFile file(dir / "dtlb.dat", ExclusiveFile::Mode::ReadOnly);
    EXPECT_EQ(file.readAll(), "content");
    EXPECT_EQ(readRegularFile(dir / "dtlb.dat", 100), "content");
}

TEST(ExclusiveFileChecks, AFileLargerThanTheReaderTakesIsRefusedUnread)
{
    TempDir dir;
    // One byte over the limit of 100 is refused, while the last check reads the same file with a
    // limit of 101: the limit itself is still allowed.
    writeBytes(dir / "registry.reg", std::string(101, 'x'));
    try {
        readRegularFile(dir / "registry.reg", 100);
        ADD_FAILURE() << "read";
    } catch (const FileTooLargeError& error) {
        EXPECT_EQ(error.limit(), 100u);
        EXPECT_EQ(std::string(error.what()), "文件 " + (dir / "registry.reg").string() + " 大于 100 字节，程序不读取也不改写它");
    }
    EXPECT_EQ(readRegularFile(dir / "registry.reg", 101), std::string(101, 'x'));
}
