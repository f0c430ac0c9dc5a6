#pragma once
// A window timer as the playback logic sees it, so that tests can fire it.

#include <functional>

class PlaybackTimer {
public:
    virtual ~PlaybackTimer() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    // Enabling a running timer leaves it running; disabling stops it.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setOnTimer(std::function<void()> onTimer) = 0;
};
