#pragma once
// The engine, made by the media engine module in the
// application folder. GStreamer and the libraries it brings (the sound
// server's, GLib's objects) are mapped only when the module loads, which
// warmUp() starts on a thread of its own once the window shows: the start
// of the program maps none of them.

#include "platform/OwnModule.h"
#include "player/playback/PlayerFactory.h"

#include <QString>

#include <memory>

class WaveVolume;

class ModulePlayerFactory final : public PlayerFactory {
public:
    // The module's file name in the application folder.
    static const char* const FileName;

    // volume (may be null: full level) must outlive every engine made.
    ModulePlayerFactory(QString modulePath, WaveVolume* volume, ProxySources proxies);
    // Waits for a warm-up in progress. The module itself stays loaded until
    // the process ends: the media framework cannot be unloaded.

    // Loads the module and starts the media framework on a thread of its
    // own, and returns at once; an engine asked for meanwhile waits for it.
    void warmUp();
    // Throws std::runtime_error saying why when the module cannot be loaded
    // or its engine cannot be made.
    std::unique_ptr<MediaEngine> createEngine() override;
    ProxySource proxySource(PlayerCode player) const override;
    // Loads the module first when no engine has.
    QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url) override;

private:
    WaveVolume* const m_volume;
    const ProxySources m_proxies;
    std::unique_ptr<PlayerFactory> m_factory; // null until loaded, and when loading failed
    OwnModule m_module; // last: its background load ends before the rest goes
};
