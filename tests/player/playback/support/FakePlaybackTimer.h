#pragma once
// A playback timer that fires only when the test says so.

#include "platform/media/PlaybackTimer.h"

class FakePlaybackTimer final : public PlaybackTimer {
public:
    void setInterval(int ms) override { m_interval = ms; }
    int interval() const override { return m_interval; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool enabled() const override { return m_enabled; }
    void setOnTimer(std::function<void()> onTimer) override { m_onTimer = std::move(onTimer); }

    // One tick, as the event loop would deliver it (only while enabled).
    void fire()
    {
        if (m_enabled && m_onTimer)
            m_onTimer();
    }

private:
    int m_interval = 0;
    bool m_enabled = false;
    std::function<void()> m_onTimer;
};
