#pragma once
// Player components on fake engines; either can be made to fail, as a
// machine without that player would.

#include "FakeMediaEngine.h"
#include "FakePlaybackTimer.h"
#include "PlayerFactory.h"

class FakePlayerFactory final : public PlayerFactory {
public:
    bool realInstalled = true;
    bool mediaInstalled = true;

    // The engines and the RealAudio position timer of the components made
    // last; owned by the components.
    FakeMediaEngine* realEngine = nullptr;
    FakeMediaEngine* mediaEngine = nullptr;
    FakePlaybackTimer* realPositionTimer = nullptr;

    std::unique_ptr<RealAudioComponent> createRealAudio() override;
    std::unique_ptr<WindowsMediaComponent> createWindowsMedia() override;
};
