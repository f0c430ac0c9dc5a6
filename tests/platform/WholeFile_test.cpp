// A whole file read in one call: its bytes exactly, or FileOpenError with
// the path when there is no file to read.

#include "platform/WholeFile.h"

#include "platform/FileErrors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(WholeFile, ReadsEveryByte)
{
    const TempDir dir;
    const std::string cases[] = {"", "a\r\nb\rc\n"s, "\0\xFF\x84\x31\x95\x33 end"s, std::string(1 << 20, 'x') + "!"};
    for (const std::string& bytes : cases) {
        writeBytes(dir / "file", bytes);
        EXPECT_EQ(readWholeFile(dir / "file"), bytes) << bytes.size() << " bytes";
    }
}

TEST(WholeFile, RefusesWhatIsNoFileWithItsPath)
{
    const TempDir dir;
    for (const std::filesystem::path& path : {dir / "missing", dir.path()}) {
        try {
            readWholeFile(path);
            ADD_FAILURE() << path << " read";
        } catch (const FileOpenError& error) {
            EXPECT_EQ(std::string(error.what()), "不能打开文件 " + path.string());
        }
    }
}

} // namespace
