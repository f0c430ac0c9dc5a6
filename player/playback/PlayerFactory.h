#pragma once
// Makes the two player components; either may be missing on a machine.

#include "WindowsMediaComponent.h"
#include "RealAudioComponent.h"

#include <memory>

class PlayerFactory {
public:
    virtual ~PlayerFactory() = default;
    // Each throws when the component cannot be made.
    virtual std::unique_ptr<RealAudioComponent> createRealAudio() = 0;
    virtual std::unique_ptr<WindowsMediaComponent> createWindowsMedia() = 0;
};
