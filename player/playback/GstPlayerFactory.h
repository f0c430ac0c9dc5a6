#pragma once
// The engine on GStreamer, bringing a dropped stream back.

#include "platform/media/GstMediaEngine.h"
#include "player/playback/PlayerFactory.h"

class WaveVolume;

class GstPlayerFactory final : public PlayerFactory {
public:
    // volume (may be null: full level) must outlive every engine made.
    explicit GstPlayerFactory(WaveVolume* volume = nullptr, GstMediaEngine::Options options = {},
                              ProxySources proxies = {});

    // Throws std::runtime_error when GStreamer's base playback elements are not installed.
    std::unique_ptr<MediaEngine> createEngine() override;
    ProxySource proxySource(PlayerCode player) const override;
    QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url) override;

private:
    WaveVolume* m_volume;
    GstMediaEngine::Options m_options;
    ProxySources m_proxies;
};
