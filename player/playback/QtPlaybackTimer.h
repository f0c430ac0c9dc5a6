/*
 * Interval and running state live in the QTimer alone, which repeats until stopped; the callback
 * is looked up at each timeout, so setting another takes effect from the next one.
 */
#pragma once
// The playback timer on a QTimer of the user-interface thread.

#include "PlaybackTimer.h"

#include <QTimer>

class TQtPlaybackTimer final : public IPlaybackTimer {
public:
    TQtPlaybackTimer();
    void SetInterval(int ms) override { FTimer.setInterval(ms); }
    int Interval() const override { return FTimer.interval(); }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return FTimer.isActive(); }
    void SetOnTimer(std::function<void()> onTimer) override { FOnTimer = std::move(onTimer); }

private:
    QTimer FTimer;
    std::function<void()> FOnTimer;
};
