#pragma once
// The player components on GStreamer engines.

#include "GstMediaEngine.h"
#include "PlayerFactory.h"

class WaveVolume;

class TGstPlayerFactory final : public IPlayerFactory {
public:
    // volume (may be null: full level) must outlive every component made.
    explicit TGstPlayerFactory(WaveVolume* volume = nullptr, GstMediaEngine::Options options = {});

    // Throw std::runtime_error when GStreamer's playbin is not installed.
    std::unique_ptr<TRealAudio> CreateRealAudio() override;
    std::unique_ptr<TMediaPlayerNew> CreateMediaPlayer() override;

private:
    std::unique_ptr<MediaEngine> CreateEngine();

    WaveVolume* FVolume;
    GstMediaEngine::Options FOptions;
};
