#pragma once
// Makes the one media engine that every play type plays on; it may be
// missing on a machine. In the library that the player shares with its
// modules (ondalo_shared): the module's factory is one of the player's kind.

#include "platform/media/MediaEngine.h"
#include "platform/media/MediaProxy.h"

#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

// Player codes, the same numbers as a station record's play formats.
enum PlayerCode : std::int32_t {
    RealAudioPlayer = 1,   // RealAudio's states and texts
    WindowsMediaPlayer = 2 // Windows Media Player's states and texts
};

class PlayerFactory {
public:
    virtual ~PlayerFactory();
    // Throws when the engine cannot be made.
    virtual std::unique_ptr<MediaEngine> createEngine() = 0;
    // Where a stream of a play type reads its proxy at every open, as each
    // player reads its own preferences; empty: the engine keeps its own setting.
    using ProxySource = std::function<MediaProxy()>;
    virtual ProxySource proxySource(PlayerCode /*player*/) const { return {}; }
    // The proxies the engine's requests would try for url under proxy, in
    // GIO's notation (see NetworkProxyFactory), so that other requests can
    // go the same way; nothing when the engine is not there.
    virtual QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url) = 0;

    // Where each play type reads its proxy at every open.
    struct ProxySources {
        ProxySource realAudio;
        ProxySource windowsMedia;
    };
};
