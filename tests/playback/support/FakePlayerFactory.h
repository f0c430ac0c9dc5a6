#pragma once
// Fake engines for both play types; either can be made to fail, as a
// machine without that player would.

#include "player/playback/PlayerFactory.h"
#include "tests/playback/support/FakeMediaEngine.h"

class FakePlayerFactory final : public PlayerFactory {
public:
    bool realInstalled = true;
    bool mediaInstalled = true;
    // What each play type reads as its proxy at every open; empty: none.
    ProxySource realProxy;
    ProxySource mediaProxy;

    // The engines made last; owned by the monitor.
    FakeMediaEngine* realEngine = nullptr;
    FakeMediaEngine* mediaEngine = nullptr;

    std::unique_ptr<MediaEngine> createEngine(PlayerCode player) override;
    ProxySource proxySource(PlayerCode player) const override;
};
