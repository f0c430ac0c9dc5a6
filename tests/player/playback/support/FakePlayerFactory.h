#pragma once
// A fake engine, the one every play type plays on; it can be made to fail,
// as a machine without the media framework would.

#include "player/playback/PlayerFactory.h"
#include "tests/player/playback/support/FakeMediaEngine.h"

class FakePlayerFactory final : public PlayerFactory {
public:
    bool engineInstalled = true;
    // What each play type reads as its proxy at every open; empty: none.
    ProxySource realProxy;
    ProxySource mediaProxy;

    // The engine made last; owned by the monitor. Null until a window's
    // first stream makes it. Both names are the one engine: a test speaks
    // of it as the play type it plays.
    FakeMediaEngine* realEngine = nullptr;
    FakeMediaEngine* mediaEngine = nullptr;
    // What the engine was asked for while a stream of each play type was
    // the last one opened (before the first: both); none before it is made.
    QStringList realCalls() const { return realEngine ? realEngine->callsOf(RealAudioPlayer) : QStringList(); }
    QStringList mediaCalls() const { return mediaEngine ? mediaEngine->callsOf(WindowsMediaPlayer) : QStringList(); }
    void clearCalls()
    {
        if (realEngine)
            realEngine->clearCalls();
    }

    std::unique_ptr<MediaEngine> createEngine() override;
    // Also tells the engine the play type of the stream it opens next, the
    // one thing a stream's play type tells the factory.
    ProxySource proxySource(PlayerCode player) const override;
    // As the real engines answer.
    QStringList proxiesFor(const MediaProxy& proxy, const QUrl& url) override;
};
