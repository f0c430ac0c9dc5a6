// The settings registry's store file: what it reads, what it refuses, that
// writing and reading again changes nothing, and that a broken or unwritable
// file loses nothing.

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryErrors.h"
#include "platform/registry/RegistryStore.h"
#include "tests/platform/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

#include <sys/resource.h>

namespace {

constexpr auto User = RegistryRoot::CurrentUser;
constexpr auto Classes = RegistryRoot::ClassesRoot;
constexpr const char* Http = "Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP";

// Mixes what a hand-edited file may hold: a byte order mark, CRLF line ends, a comment, a hex list
// continued after a backslash, a root name in lower case and a key's unnamed value, written as @.
const char* const SampleFile = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                               "\r\n"
                               "; written by hand\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP]\r\n"
                               "\"ProxyStyle\"=hex:02,00,00,00\r\n"
                               "\"ProxyName\"=\"代理.example.cn\"\r\n"
                               "\"Quoted\"=\"say \\\"hi\\\" to C:\\\\temp\"\r\n"
                               "\"Level\"=dword:0000001f\r\n"
                               "\"Path\"=hex(2):25,00,48,00,\\\r\n"
                               "  4f,00,00,00\r\n"
                               "\"Odd\"=hex(8):01,02\r\n"
                               "\r\n"
                               "[hkey_classes_root\\SOFTWARE\\RealNetworks\\HTTPProxyHost]\r\n"
                               "@=\"proxy.example.cn\"\r\n";

TEST(RegistryDocumentTest, ReadsEveryValueFormItWrites)
{
    const auto document = RegistryDocument::parse(SampleFile);
    struct Case {
        RegistryRoot root;
        const char* key;
        const char* name;
        RegistryValue expected;
    };
    // Lookups differ on purpose from the sample's spelling: "proxyname" in lower case, and a key
    // with backslashes at both ends. The number 2 is stored as four bytes, lowest first, and dword
    // 0000001f is 31. The length 8 is given for "Path" because a plain C string would end at its
    // first zero byte.
    const Case cases[] = {
        {User, Http, "ProxyStyle", RegistryValue::binaryNumber(2)},
        {User, Http, "proxyname", RegistryValue::string("代理.example.cn")},
        {User, Http, "Quoted", RegistryValue::string("say \"hi\" to C:\\temp")},
        {User, Http, "Level", RegistryValue::dword(31)},
        {User, Http, "Path", {RegistryValue::ExpandString, std::string("%\0H\0O\0\0\0", 8)}},
        {User, Http, "Odd", {8, "\x01\x02"}},
        {Classes, "\\software\\realnetworks\\httpproxyhost\\", "", RegistryValue::string("proxy.example.cn")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = document.value(c.root, c.key, c.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
    // The value keeps its raw two-byte characters; text() converts them and drops the closing
    // zero, so 8 bytes become 3 characters.
    EXPECT_EQ(document.value(User, Http, "Path")->text(), "%HO");
    EXPECT_FALSE(document.value(User, Http, "ProxyPort").has_value());
    EXPECT_FALSE(document.value(Classes, Http, "ProxyStyle").has_value()) << "the roots are apart";
    EXPECT_TRUE(document.hasKey(User, "Software\\Microsoft")) << "a key holding a key exists";
    // The name is the beginning of an existing key's text but no key itself, so paths have to
    // match by whole parts.
    EXPECT_FALSE(document.hasKey(User, "Software\\Micro"));
}

TEST(RegistryDocumentTest, RefusesWhatItDoesNotUnderstandNamingTheLine)
{
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const std::string key = "[HKEY_CURRENT_USER\\Software]\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"[HKEY_CURRENT_USER\\Software]\n", 1},
        {header + "\"a\"=\"b\"\n", 2},
        {header + "[HKEY_LOCAL_MACHINE\\Software]\n", 2},
        {header + "[-HKEY_CURRENT_USER\\Software]\n", 2},
        {header + "[HKEY_CURRENT_USER\\Software\n", 2},
        {header + key + "\"a\"=hex:1,zz\n", 3},
        {header + key + "\"a\"=hex:100\n", 3},
        {header + key + "\"a\"=dword:123456789\n", 3},
        {header + key + "\"a\"=\"unfinished\n", 3},
        {header + key + "\"a\"=-\n", 3},
        {header + key + "\"a\"\n", 3},
        {header + key + "\n\"a\"=\"b\" trailing\n", 4},
        {header + key + std::string("\"a\"=\"b\0c\"\n", 11), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Returning normally is the failure here; an exception of another type escapes the
            // catch and fails the test as well.
            RegistryDocument::parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const RegistryParseError& error) {
            EXPECT_EQ(error.line(), c.line);
        }
    }
}

TEST(RegistryDocumentTest, WritingAndReadingAgainChangesNothing)
{
    auto document = RegistryDocument::parse(SampleFile);
    // Two values that a line-based format could easily lose: a string with a line break inside,
    // and a binary value with no bytes.
    document.setValue(User, "Software\\Lines", "Two", RegistryValue::string("first\nsecond"));
    document.setValue(User, "Software\\Lines", "Empty", RegistryValue::binary(""));
    document.setValue(User, Http, "PROXYSTYLE", RegistryValue::binaryNumber(1)); // replaces, keeps its place
    const std::string text = document.toText();
    const auto again = RegistryDocument::parse(text);
    // Compared with the first written text, not with the sample, whose line ends and layout are
    // not what toText() produces.
    EXPECT_EQ(again.toText(), text);
    EXPECT_EQ(again.value(User, "Software\\Lines", "Two"), RegistryValue::string("first\nsecond"));
    EXPECT_EQ(again.value(User, Http, "ProxyStyle"), RegistryValue::binaryNumber(1));
    // The value was set as "PROXYSTYLE", yet it keeps the spelling and the first position it was
    // read with.
    EXPECT_EQ(again.findKey(User, Http)->values.front().name, "ProxyStyle");
    EXPECT_NE(text.find("\"ProxyStyle\"=hex:01,00,00,00\n"), std::string::npos) << text;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    // The order of the members matters: the path is built from the directory and the store from
    // the path. The "ondalo" directory does not exist yet, so a test that writes the file itself
    // must create it first, while update() manages without.
    TempDir dir;
    std::filesystem::path file = dir / "ondalo" / "registry.reg";
    RegistryStore store{file};
};

TEST_F(RegistryStoreTest, EachUpdateKeepsWhatEarlierOnesWrote)
{
    EXPECT_TRUE(store.read().keys().empty()) << "no file yet";
    store.update([](RegistryDocument& d) { d.setValue(User, Http, "ProxyName", RegistryValue::string("a")); });
    // This store has read nothing so far. Its update must start from what the file holds now, or
    // the first store's value would be lost.
    RegistryStore other(file); // another program of ours
    other.update([](RegistryDocument& d) { d.setValue(Classes, "Key", "", RegistryValue::string("b")); });
    const auto document = store.read();
    EXPECT_EQ(document.value(User, Http, "ProxyName"), RegistryValue::string("a"));
    EXPECT_EQ(document.value(Classes, "Key", ""), RegistryValue::string("b"));
}

TEST_F(RegistryStoreTest, AFileItCannotReadIsKeptAsideNotOverwritten)
{
    std::filesystem::create_directories(file.parent_path());
    const std::string mine = "my notes, not a registry\n";
    writeBytes(file, mine);
    EXPECT_THROW(store.read(), RegistryReadError);
    EXPECT_EQ(readBytes(file), mine) << "reading moves nothing";

    // Unlike read(), update() goes on: it renames the unreadable file with ".bad" added and
    // applies the change to an empty document.
    store.update([](RegistryDocument& d) { d.setValue(User, Http, "ProxyName", RegistryValue::string("a")); });
    auto kept = file;
    kept += ".bad";
    EXPECT_EQ(readBytes(kept), mine);
    EXPECT_EQ(store.read().value(User, Http, "ProxyName"), RegistryValue::string("a"));

    writeBytes(file, mine); // broken again: the first kept file stays
    // Even a change that does nothing moves the broken file away; as ".bad" is taken, the next
    // name is ".bad1".
    store.update([](RegistryDocument&) {});
    auto second = file;
    second += ".bad1";
    EXPECT_EQ(readBytes(second), mine);
    EXPECT_EQ(readBytes(kept), mine);
}

// A full disk, as root sees one too: writes beyond a file size limit fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the store can report, so this has to come before the
        // limit is set.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes first, so that no write can meet it once the signal has
    // its old effect back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(RegistryStoreTest, AFullDiskFailsTheUpdateAndLeavesTheFile)
{
    store.update([](RegistryDocument& d) { d.setValue(User, Http, "ProxyName", RegistryValue::string("a")); });
    const std::string before = readBytes(file);
    {
        // The limit is the present size, so the new text, 24 bytes longer, cannot be written
        // whole. It holds for the whole process, which is why the block ends before the checks
        // below.
        const FileSizeLimit full(before.size());
        EXPECT_THROW(store.update([](RegistryDocument& d) {
            d.setValue(User, Http, "ProxyName", RegistryValue::string("a longer name than before"));
        }),
                     RegistryWriteError);
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2) << "the file and its lock, no leftovers";
}

// A store of one key with many values, as a runaway program might leave:
// every value a line of its own, all of them read.
std::string manyValues(int count)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Many]\n";
    for (int i = 0; i < count; ++i)
        text += "\"v" + std::to_string(i) + "\"=dword:00000001\n";
    return text;
}

TEST(RegistryDocumentTest, OneKeyOfManyValuesIsReadInLinearTime)
{
    // Looking each value up among the ones before it would compare names
    // some 10^10 times here, minutes of work; a lookup by name takes a blink.
    const int count = 150000;
    // The extra line names "V7" in upper case. It must replace the value of "v7", not add one, so
    // the count stays 150000. The text is longer than the store would read from a file; parse()
    // itself sets no such limit.
    const auto document = RegistryDocument::parse(manyValues(count) + "\"V7\"=dword:00000002\n");
    ASSERT_EQ(document.keys().size(), 1u);
    EXPECT_EQ(document.keys()[0].values.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(document.value(User, "Software\\Many", "v7"), RegistryValue::dword(2)) << "a later line replaces, in any letter case";
    EXPECT_EQ(document.keys()[0].values[7].name, "v7");
}

TEST(RegistryDocumentTest, ALongHexListOverManyLinesIsReadInLinearTime)
{
    // One byte here and one on each continued line make 100001. Copying the joined list again at
    // every line would move some 150 KB on average, 100000 times over, about 15 GB in all.
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Long]\n\"Bytes\"=hex:00";
    const int lines = 100000;
    for (int i = 0; i < lines; ++i)
        text += ",\\\n  01";
    text += "\n";
    const auto document = RegistryDocument::parse(text);
    EXPECT_EQ(document.value(User, "Software\\Long", "Bytes")->data.size(), static_cast<std::size_t>(lines + 1));
}

TEST_F(RegistryStoreTest, AFileLargerThanTheStoreReadsIsRefusedAndKept)
{
    std::filesystem::create_directories(file.parent_path());
    const std::string large = manyValues(60000); // about 1.9 MB
    // Guards the test itself: if the limit were raised above this size, the refusal below would no
    // longer be tested.
    ASSERT_GT(large.size(), RegistryStore::MaxFileBytes);
    writeBytes(file, large);
    try {
        store.read();
        ADD_FAILURE() << "read";
    } catch (const RegistryFileRefusedError& error) {
        EXPECT_EQ(std::string(error.what()), "文件 " + file.string() + " 大于 1048576 字节，程序不读取也不改写它");
    }
    // The size is checked before any parsing, so a huge file costs no parse.
    EXPECT_EQ(store.parseCount(), 0);
    // A refused file is treated differently from a broken one: update() throws and leaves it in
    // place, with no ".bad" copy and no new file.
    EXPECT_THROW(store.update([](RegistryDocument&) {}), RegistryFileRefusedError);
    EXPECT_EQ(readBytes(file), large) << "neither moved aside nor cut";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2) << "the file and its lock";
}

TEST_F(RegistryStoreTest, SpecialFilesAreRefusedAndKept)
{
    std::filesystem::create_directories(file.parent_path());
    for (const SpecialFileCase& c : specialFileCases()) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, even a directory, so that the next one can be made at
        // the same path.
        std::filesystem::remove_all(file);
        c.make(file);
        const std::string before = describeFile(file);
        EXPECT_THROW(store.read(), RegistryFileRefusedError);
        EXPECT_THROW(store.update([](RegistryDocument&) {}), RegistryFileRefusedError);
        EXPECT_EQ(describeFile(file), before);
    }
}

TEST_F(RegistryStoreTest, TheFileIsParsedAgainOnlyWhenItChanged)
{
    store.update([](RegistryDocument& d) { d.setValue(User, Http, "ProxyName", RegistryValue::string("a")); });
    // Counted after the update, so that parsing done by update() does not matter. The first read
    // below still parses once; the other four use its result.
    const int before = store.parseCount();
    for (int play = 0; play < 5; ++play)
        EXPECT_EQ(store.read().value(User, Http, "ProxyName"), RegistryValue::string("a"));
    EXPECT_EQ(store.parseCount(), before + 1) << "five reads of one version, one parse";

    RegistryStore other(file); // another program of ours writes
    other.update([](RegistryDocument& d) { d.setValue(User, Http, "ProxyName", RegistryValue::string("b")); });
    EXPECT_EQ(store.read().value(User, Http, "ProxyName"), RegistryValue::string("b"));
    writeBytes(file, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"ProxyName\"=\"by hand\"\n");
    EXPECT_EQ(store.read().value(User, "K", "ProxyName"), RegistryValue::string("by hand"));
    // Three parses since the count was taken: the first read, the one after the other store's
    // update, and the one after the edit by hand. The other store's own parses are not counted
    // here.
    EXPECT_EQ(store.parseCount(), before + 3);
}

} // namespace
