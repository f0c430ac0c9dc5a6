// What proxy each player component takes from its own preferences, and that
// it reads them again at every open.

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryStore.h"
#include "player/playback/PlaybackMonitor.h"
#include "player/services/proxy/ComponentProxies.h"
#include "player/services/proxy/ProxyChoice.h"
#include "tests/player/playback/support/FakePlaybackView.h"
#include "tests/player/playback/support/FakePlayerFactory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Goes in front of every case's text, so even the case with nothing stored is parsed as a file
// with a header and no keys.
const std::string Header = "Windows Registry Editor Version 5.00\n\n";
const std::string MediaKey = "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP]\n";
// Each setting is a key of its own, with its text as the key's default value, and numbers and
// flags are text too. The browser flag lies under RealPlayer, the other settings under
// RealMediaSDK, so a reader has to look in both places.
std::string realKey(const char* name, const char* text)
{
    const bool browser = std::string(name) == "GetHTTPProxyFromBrowser";
    return std::string("[HKEY_CLASSES_ROOT\\SOFTWARE\\RealNetworks\\") + (browser ? "RealPlayer" : "RealMediaSDK")
        + "\\6.0\\Preferences\\" + name + "]\n@=\"" + text + "\"\n";
}

// Style 2 uses the stored host and port, 1 the desktop's proxy, and 0 or an unknown style none,
// even with a host stored. The hex bytes run from low to high: 90,1f,00,00 is 0x1f90, or 8080, and
// 9f,86,01,00 is 0x1869f, or 99999. That port is passed on as it stands, not clamped.
TEST(ComponentProxiesTest, TheFirstComponentFollowsItsStoredStyle)
{
    struct Case {
        const char* what;
        std::string file;
        MediaProxy expected;
    };
    const Case cases[] = {
        {"nothing stored", "", MediaProxy::direct()},
        {"given", MediaKey + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"proxy.lan\"\n\"ProxyPort\"=hex:90,1f,00,00\n",
         MediaProxy::given(QStringLiteral("proxy.lan"), 8080)},
        {"given, port out of range", MediaKey + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"p\"\n\"ProxyPort\"=hex:9f,86,01,00\n",
         MediaProxy::given(QStringLiteral("p"), 99999)},
        {"the desktop's", MediaKey + "\"ProxyStyle\"=hex:01,00,00,00\n", MediaProxy::system()},
        {"none", MediaKey + "\"ProxyStyle\"=hex:00,00,00,00\n\"ProxyName\"=\"p\"\n", MediaProxy::direct()},
        {"unknown style", MediaKey + "\"ProxyStyle\"=hex:07,00,00,00\n", MediaProxy::direct()},
        {"only the other component's", realKey("HTTPProxySupport", "1") + realKey("HTTPProxyHost", "p"), MediaProxy::direct()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto proxy = windowsMediaProxy(RegistryDocument::parse(Header + c.file));
        EXPECT_TRUE(proxy == c.expected) << proxy.host.toStdString() << ":" << proxy.port;
    }
}

// HTTPProxySupport is looked at first and wins when both flags are 1. The browser flag counts when
// support is off, and with both at 0 the stored host and port are ignored. The port has to be a
// number as a whole: "80a" gives -1, not 80.
TEST(ComponentProxiesTest, TheSecondComponentFollowsItsTwoFlags)
{
    struct Case {
        const char* what;
        std::string file;
        MediaProxy expected;
    };
    const std::string hostAndPort = realKey("HTTPProxyHost", "proxy.lan") + realKey("HTTPProxyPort", "8080");
    const Case cases[] = {
        {"nothing stored", "", MediaProxy::direct()},
        {"given", hostAndPort + realKey("HTTPProxySupport", "1"), MediaProxy::given(QStringLiteral("proxy.lan"), 8080)},
        {"given wins over the browser's", hostAndPort + realKey("HTTPProxySupport", "1") + realKey("GetHTTPProxyFromBrowser", "1"),
         MediaProxy::given(QStringLiteral("proxy.lan"), 8080)},
        {"a port that is no number", realKey("HTTPProxyHost", "p") + realKey("HTTPProxyPort", "80a") + realKey("HTTPProxySupport", "1"),
         MediaProxy::given(QStringLiteral("p"), -1)},
        {"the browser's", hostAndPort + realKey("HTTPProxySupport", "0") + realKey("GetHTTPProxyFromBrowser", "1"),
         MediaProxy::system()},
        {"neither", hostAndPort + realKey("HTTPProxySupport", "0") + realKey("GetHTTPProxyFromBrowser", "0"),
         MediaProxy::direct()},
        {"only the other component's", MediaKey + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"p\"\n", MediaProxy::direct()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto proxy = realAudioProxy(RegistryDocument::parse(Header + c.file));
        EXPECT_TRUE(proxy == c.expected) << proxy.host.toStdString() << ":" << proxy.port;
    }
}

TEST(ComponentProxiesTest, WhatTheDialogWritesIsWhatBothComponentsUse)
{
    TempDir dir;
    RegistryStore store(dir / "registry.reg");
    struct Case {
        std::uint32_t style;
        MediaProxy expected;
    };
    // The three styles are written to the same store one after the other, so each has to undo what
    // the one before left. Host and port are passed every time, and must not turn styles 1 and 0
    // into a given proxy.
    const Case cases[] = {
        {2, MediaProxy::given(QStringLiteral("代理.lan"), 3128)},
        {1, MediaProxy::system()},
        {0, MediaProxy::direct()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        writeProxyChoice(store, c.style, "代理.lan", "3128");
        EXPECT_TRUE(windowsMediaProxy(store) == c.expected);
        EXPECT_TRUE(realAudioProxy(store) == c.expected);
    }
    // Reading must not repair or replace the damaged file, so its bytes are compared after the
    // read.
    writeBytes(store.file(), "not a store");
    EXPECT_TRUE(windowsMediaProxy(store) == MediaProxy::direct()) << "an unreadable store is nothing stored";
    EXPECT_EQ(readBytes(store.file()), "not a store") << "and is left for the dialog to report";
}

TEST(ComponentProxiesTest, EachComponentReadsItsProxyAgainAtEveryOpen)
{
    // The one engine takes, at every open, the proxy of the stream's play type.
    MediaProxy storedMedia = MediaProxy::given(QStringLiteral("first.lan"), 3128);
    MediaProxy storedReal = MediaProxy::given(QStringLiteral("real.lan"), 8080);
    FakePlayerFactory players;
    // Both functions capture the variables by reference, so the assignments further down act as
    // changed settings without touching the players.
    players.realProxy = [&] { return storedReal; };
    players.mediaProxy = [&] { return storedMedia; };
    FakePlaybackView view;
    PlaybackMonitor monitor(view, players);
    monitor.createPlayers();
    FakeMediaEngine& engine = *players.mediaEngine;

    monitor.playStream(StreamAddress(QStringLiteral("http://radio.lan/a")), WindowsMediaPlayer);
    EXPECT_TRUE(engine.proxy == storedMedia);
    // The address is the same as before and just the play type differs, so a proxy chosen by
    // address, or kept from the last open, would fail here.
    monitor.playStream(StreamAddress(QStringLiteral("http://radio.lan/a")), RealAudioPlayer);
    EXPECT_TRUE(engine.proxy == storedReal);
    monitor.playStream(StreamAddress(QStringLiteral("http://radio.lan/a")), RealAudioPlayer);
    EXPECT_TRUE(engine.proxy == storedReal);

    storedMedia = MediaProxy::direct(); // the user changed the settings meanwhile
    storedReal = MediaProxy::system();
    monitor.playStream(StreamAddress(QStringLiteral("http://radio.lan/b")), WindowsMediaPlayer);
    EXPECT_TRUE(engine.proxy == MediaProxy::direct());
    monitor.playStream(StreamAddress(QStringLiteral("http://radio.lan/a")), RealAudioPlayer);
    EXPECT_TRUE(engine.proxy == MediaProxy::system());
    // Five streams were played, two of them with the settings unchanged since the last open of
    // that type. The proxy has to be set once for every open all the same.
    EXPECT_EQ(engine.calls.filter(QStringLiteral("open")).size(), engine.proxySettings);
}

} // namespace
