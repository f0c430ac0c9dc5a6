#include "FakePlayerFactory.h"

#include <stdexcept>

std::unique_ptr<TRealAudio> FakePlayerFactory::CreateRealAudio()
{
    if (!realInstalled)
        throw std::runtime_error("RealAudio is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    auto timer = std::make_unique<FakePlaybackTimer>();
    realEngine = engine.get();
    realPositionTimer = timer.get();
    return std::make_unique<TRealAudio>(std::move(engine), std::move(timer));
}

std::unique_ptr<TMediaPlayerNew> FakePlayerFactory::CreateMediaPlayer()
{
    if (!mediaInstalled)
        throw std::runtime_error("Windows Media Player is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    mediaEngine = engine.get();
    return std::make_unique<TMediaPlayerNew>(std::move(engine));
}
