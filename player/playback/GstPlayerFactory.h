#pragma once
// The player components on GStreamer engines.

#include "GstMediaEngine.h"
#include "PlayerFactory.h"

class WaveVolume;

class GstPlayerFactory final : public PlayerFactory {
public:
    // Where each component reads its proxy at every open.
    struct ProxySources {
        RealAudioComponent::ProxySource realAudio;
        WindowsMediaComponent::ProxySource windowsMedia;
    };

    // volume (may be null: full level) must outlive every component made.
    explicit GstPlayerFactory(WaveVolume* volume = nullptr, GstMediaEngine::Options options = {},
                              ProxySources proxies = {});

    // Throw std::runtime_error when GStreamer's playbin is not installed.
    std::unique_ptr<RealAudioComponent> createRealAudio() override;
    std::unique_ptr<WindowsMediaComponent> createWindowsMedia() override;

private:
    std::unique_ptr<MediaEngine> createEngine();

    WaveVolume* m_volume;
    GstMediaEngine::Options m_options;
    ProxySources m_proxies;
};
