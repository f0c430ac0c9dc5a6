#pragma once
// What the player and its media engine module share: the plugin interface
// through which the player gets the engine's factory. The factory's class
// and the engine's live in the shared library (ondalo_shared).

#include "player/playback/PlayerFactory.h"

#include <QtPlugin>

#include <memory>

class WaveVolume;

class MediaEnginePlugin {
public:
    virtual ~MediaEnginePlugin() = default;

    // Starts the media framework (from any thread) and returns a factory of
    // the engine. volume (null: full level) outlives every engine made.
    virtual std::unique_ptr<PlayerFactory> createFactory(WaveVolume* volume, PlayerFactory::ProxySources proxies) = 0;
};

#define MediaEnginePlugin_iid "cn.ondalo.MediaEnginePlugin/1"
Q_DECLARE_INTERFACE(MediaEnginePlugin, MediaEnginePlugin_iid)
