#pragma once
// What the player and its media engine module share: the one function the
// module exports, through which the player gets the engine's factory.

#include "player/playback/PlayerFactory.h"

class WaveVolume;

struct MediaEngineModuleArguments {
    WaveVolume* volume = nullptr; // null: full level; outlives the engine
    PlayerFactory::ProxySources proxies;
};

// Starts the media framework (from any thread) and returns a new factory of
// the engine, which the caller owns.
using CreateMediaEngineFactory = PlayerFactory* (*)(const MediaEngineModuleArguments* arguments);

// The name under which the module exports its CreateMediaEngineFactory.
inline constexpr char MediaEngineModuleEntryName[] = "ondalo_create_media_engine_factory";
