#pragma once
// Fake engines for both play types; either can be made to fail, as a
// machine without that player would.

#include "player/playback/PlayerFactory.h"
#include "tests/player/playback/support/FakeMediaEngine.h"

class FakePlayerFactory final : public PlayerFactory {
public:
    bool realInstalled = true;
    bool mediaInstalled = true;
    // What each play type reads as its proxy at every open; empty: none.
    ProxySource realProxy;
    ProxySource mediaProxy;

    // The engines made last; owned by the monitor. Null until a window's
    // first stream makes them.
    FakeMediaEngine* realEngine = nullptr;
    FakeMediaEngine* mediaEngine = nullptr;
    // What each engine was asked for (FakeMediaEngine::calls); none before it is made.
    QStringList realCalls() const { return realEngine ? realEngine->calls : QStringList(); }
    QStringList mediaCalls() const { return mediaEngine ? mediaEngine->calls : QStringList(); }
    void clearCalls()
    {
        for (FakeMediaEngine* engine : {realEngine, mediaEngine})
            if (engine)
                engine->calls.clear();
    }

    std::unique_ptr<MediaEngine> createEngine(PlayerCode player) override;
    ProxySource proxySource(PlayerCode player) const override;
    // As the real engines answer.
    QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url) override;
};
