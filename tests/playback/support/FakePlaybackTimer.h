#pragma once
// A playback timer that fires only when the test says so.

#include "PlaybackTimer.h"

class FakePlaybackTimer final : public IPlaybackTimer {
public:
    void SetInterval(int ms) override { FInterval = ms; }
    int Interval() const override { return FInterval; }
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    bool Enabled() const override { return FEnabled; }
    void SetOnTimer(std::function<void()> onTimer) override { FOnTimer = std::move(onTimer); }

    // One tick, as the event loop would deliver it (only while enabled).
    void Fire()
    {
        if (FEnabled && FOnTimer)
            FOnTimer();
    }

private:
    int FInterval = 0;
    bool FEnabled = false;
    std::function<void()> FOnTimer;
};
