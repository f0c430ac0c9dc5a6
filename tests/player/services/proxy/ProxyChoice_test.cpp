// Reading the stored proxy choice by the first component's rules, and writing
// it for both components.

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryStore.h"
#include "player/services/proxy/ProxyChoice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Runs readProxyChoice over registry texts and writeProxyChoice into a store in a temporary
// folder, comparing the reading field by field and the written file byte for byte. The reader's
// cases add value lines to Header, whose last line opens the HTTP key, so that line has to stay
// last and keep its line end. Binary numbers are little-endian: port 8080 is 0x1f90 and appears as
// 90,1f,00,00. The last test joins both halves by reading back what was written.
const std::string Header = "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP]\n";

// Style, address and port are read in that order over the defaults 0, empty and 80. The first
// value of the wrong kind sets failed and ends the reading, but what came before it stays. With an
// address that is not text, style 2 is kept, while the good port 8080 after it is not taken and 80
// remains.
TEST(ProxyChoiceTest, ReadsTheStoredChoiceStoppingAtTheFirstValueOfTheWrongKind)
{
    struct Case {
        const char* what;
        std::string file;
        ProxyChoice expected;
        bool failed;
    };
    // Binary data of type 8 is taken like plain hex, but a dword, text or five bytes fail. A port
    // of one byte, 1f, replaces just the low byte of the default 80, 0x50; the other three bytes
    // are zero, so the result is 31. Type 2 is expandable text in UTF-16, so 70,00,00,00 is the
    // letter p and its closing zero.
    const Case cases[] = {
        {"nothing stored", "", {0, "", 80}, false},
        {"a key without values", Header, {0, "", 80}, false},
        {"a given proxy", Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"代理.cn\"\n\"ProxyPort\"=hex:90,1f,00,00\n",
         {2, "代理.cn", 8080}, false},
        {"names in any case", Header + "\"proxystyle\"=hex:01,00,00,00\n", {1, "", 80}, false},
        {"style as a 32-bit number", Header + "\"ProxyStyle\"=dword:00000002\n\"ProxyName\"=\"p\"\n", {0, "", 80}, true},
        {"style as text", Header + "\"ProxyStyle\"=\"2\"\n", {0, "", 80}, true},
        {"style of five bytes", Header + "\"ProxyStyle\"=hex:02,00,00,00,00\n", {0, "", 80}, true},
        {"style of another type is copied", Header + "\"ProxyStyle\"=hex(8):01\n", {1, "", 80}, false},
        {"a short port lies over 80", Header + "\"ProxyPort\"=hex:1f\n", {0, "", 31}, false},
        {"address not text", Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=hex:41\n\"ProxyPort\"=hex:90,1f,00,00\n",
         {2, "", 80}, true},
        {"address with variables", Header + "\"ProxyName\"=hex(2):70,00,00,00\n", {0, "p", 80}, false},
        {"port as text", Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"p\"\n\"ProxyPort\"=\"8080\"\n",
         {2, "p", 80}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reading = readProxyChoice(RegistryDocument::parse(c.file));
        EXPECT_EQ(reading.failed, c.failed);
        EXPECT_EQ(reading.choice.style, c.expected.style);
        EXPECT_EQ(reading.choice.address, c.expected.address);
        EXPECT_EQ(reading.choice.port, c.expected.port);
    }
}

TEST(ProxyChoiceTest, WritesBothComponentsInOrderWhateverTheStyle)
{
    struct Case {
        std::uint32_t style;
        const char* port;
        const char* styleBytes;
        const char* portBytes;
        // Style 2 sets support to 1 and style 1 sets browser to 1; style 0 leaves both at 0, so
        // the two flags are never on together.
        const char* support;
        const char* browser;
    };
    const Case cases[] = {
        {2, "8080", "02,00,00,00", "90,1f,00,00", "1", "0"},
        {0, "8080", "00,00,00,00", "90,1f,00,00", "0", "0"}, // address and port still go in
        {1, "80", "01,00,00,00", "50,00,00,00", "0", "1"},
        {2, "65535", "02,00,00,00", "ff,ff,00,00", "1", "0"},
        {2, " +81", "02,00,00,00", "51,00,00,00", "1", "0"}, // the text goes in as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // A fresh folder for each case lets the expected text be the whole file, with nothing left
        // over from the case before.
        TempDir dir;
        RegistryStore store(dir / "registry.reg");
        writeProxyChoice(store, c.style, "代理.cn", c.port);
        // The HTTP and MMS keys take the same three values, so one block serves both; its blank
        // line closes the key.
        const std::string mediaPlayer = std::string("\"ProxyStyle\"=hex:") + c.styleBytes + "\n\"ProxyName\"=\"代理.cn\"\n\"ProxyPort\"=hex:"
            + c.portBytes + "\n\n";
        const std::string real = "\\SOFTWARE\\RealNetworks\\";
        const std::string expected = "Windows Registry Editor Version 5.00\n\n"
                                     "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP]\n"
            + mediaPlayer + "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\MMS]\n" + mediaPlayer
            + "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences]\n\"ProxyChanged\"=hex:01,00,00,00\n\n"
              "[HKEY_CLASSES_ROOT"
            + real + "RealMediaSDK\\6.0\\Preferences\\HTTPProxyHost]\n@=\"代理.cn\"\n\n[HKEY_CLASSES_ROOT" + real
            + "RealMediaSDK\\6.0\\Preferences\\HTTPProxyPort]\n@=\"" + c.port + "\"\n\n[HKEY_CLASSES_ROOT" + real
            + "RealMediaSDK\\6.0\\Preferences\\HTTPProxySupport]\n@=\"" + c.support + "\"\n\n[HKEY_CLASSES_ROOT" + real
            + "RealPlayer\\6.0\\Preferences\\GetHTTPProxyFromBrowser]\n@=\"" + c.browser + "\"\n\n";
        // Comparing the whole file also fixes the order of the keys, so writing the right values
        // in another order fails here.
        EXPECT_EQ(readBytes(store.file()), expected);
    }
}

TEST(ProxyChoiceTest, APortThatIsNotANumberWritesNothing)
{
    // These are texts that are not a number from end to end, numbers just outside 1 to 65535, and
    // 3000000000, which does not fit a signed 32-bit integer.
    for (const char* port : {"", " ", "abc", "80a", "8 0", "+-8", "3000000000", "-1", "0", "65536", "99999"}) {
        SCOPED_TRACE(port);
        TempDir dir;
        RegistryStore store(dir / "registry.reg");
        EXPECT_THROW(writeProxyChoice(store, 2, "p", port), ProxyPortError);
        // Not even an empty store may appear, so the port has to be checked before anything is
        // written.
        EXPECT_FALSE(std::filesystem::exists(store.file()));
    }
}

TEST(ProxyChoiceTest, WritingKeepsEverythingElseInTheStore)
{
    TempDir dir;
    RegistryStore store(dir / "registry.reg");
    // Bypass sits in the very HTTP key that the write fills, so replacing that key instead of
    // setting single values in it would lose Bypass. Kept stands in a key the write does not
    // touch.
    store.update([](RegistryDocument& r) {
        r.setValue(RegistryRoot::CurrentUser, "Software\\Other", "Kept", RegistryValue::dword(7));
        r.setValue(RegistryRoot::CurrentUser,
                   "Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP", "Bypass", RegistryValue::string("*.lan"));
    });
    writeProxyChoice(store, 2, "p", "3128");
    const auto registry = store.read();
    EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, "Software\\Other", "Kept"), RegistryValue::dword(7));
    EXPECT_EQ(registry.value(RegistryRoot::CurrentUser, "Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP", "Bypass"),
              RegistryValue::string("*.lan"));
    const auto reading = readProxyChoice(registry);
    EXPECT_EQ(reading.choice.port, 3128u);
    EXPECT_EQ(reading.choice.style, 2u);
}

} // namespace
