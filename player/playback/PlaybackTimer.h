#pragma once
// A window timer as the playback logic sees it, so that tests can fire it.

#include <functional>

class IPlaybackTimer {
public:
    virtual ~IPlaybackTimer() = default;
    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;
    // Enabling a running timer leaves it running; disabling stops it.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetOnTimer(std::function<void()> onTimer) = 0;
};
