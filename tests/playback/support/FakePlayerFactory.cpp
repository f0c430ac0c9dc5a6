/*
 * Wraps a fake engine in each component, which then owns it, and keeps raw pointers for the tests
 * to drive.
 */
#include "FakePlayerFactory.h"

#include <stdexcept>

std::unique_ptr<RealAudioComponent> FakePlayerFactory::createRealAudio()
{
    // Throwing comes before the pointers are set, so they are current only after a successful
    // call.
    if (!realInstalled)
        throw std::runtime_error("RealAudio is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    auto timer = std::make_unique<FakePlaybackTimer>();
    // Taken before the move empties the unique_ptr.
    realEngine = engine.get();
    realPositionTimer = timer.get();
    return std::make_unique<RealAudioComponent>(std::move(engine), std::move(timer));
}

std::unique_ptr<WindowsMediaComponent> FakePlayerFactory::createWindowsMedia()
{
    if (!mediaInstalled)
        throw std::runtime_error("Windows Media Player is not installed");
    auto engine = std::make_unique<FakeMediaEngine>();
    mediaEngine = engine.get();
    return std::make_unique<WindowsMediaComponent>(std::move(engine));
}
