/*
 * Creates the fake engine, keeps a plain pointer to it for the test, and builds proxy sources that
 * tag the engine with a play type when read.
 */
#include "tests/player/playback/support/FakePlayerFactory.h"

#include "platform/media/MediaProxyResolver.h"

#include <stdexcept>

std::unique_ptr<MediaEngine> FakePlayerFactory::createEngine()
{
    if (!engineInstalled)
        throw std::runtime_error("the media framework is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    realEngine = mediaEngine = engine.get();
    return engine;
}

PlayerFactory::ProxySource FakePlayerFactory::proxySource(PlayerCode player) const
{
    const ProxySource& source = player == RealAudioPlayer ? realProxy : mediaProxy;
    // The pointer is captured as it is now, so a source made before createEngine tags nothing.
    FakeMediaEngine* const engine = realEngine;
    return [engine, player, source] {
        if (engine)
            engine->playType = player;
        return source ? source() : MediaProxy();
    };
}

QStringList FakePlayerFactory::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    return MediaProxyResolver::proxiesFor(proxy, url);
}
