#pragma once
// Makes the two player components; either may be missing on a machine.

#include "MediaPlayerNew.h"
#include "RealAudio.h"

#include <memory>

class IPlayerFactory {
public:
    virtual ~IPlayerFactory() = default;
    // Each throws when the component cannot be made.
    virtual std::unique_ptr<TRealAudio> CreateRealAudio() = 0;
    virtual std::unique_ptr<TMediaPlayerNew> CreateMediaPlayer() = 0;
};
