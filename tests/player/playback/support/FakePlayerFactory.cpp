#include "tests/player/playback/support/FakePlayerFactory.h"

#include "platform/media/MediaProxyResolver.h"

#include <stdexcept>

std::unique_ptr<MediaEngine> FakePlayerFactory::createEngine(PlayerCode player)
{
    const bool real = player == RealAudioPlayer;
    if (!(real ? realInstalled : mediaInstalled))
        throw std::runtime_error(real ? "RealAudio is not installed" : "Windows Media Player is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    (real ? realEngine : mediaEngine) = engine.get();
    return engine;
}

PlayerFactory::ProxySource FakePlayerFactory::proxySource(PlayerCode player) const
{
    return player == RealAudioPlayer ? realProxy : mediaProxy;
}

QStringList FakePlayerFactory::proxiesFor(const MediaProxy& proxy, const QUrl& url)
{
    return MediaProxyResolver::proxiesFor(proxy, url);
}
