/*
 * Fires repeatedly at the set interval until disabled, and does nothing on a timeout while no
 * callback is set. Interval and enabled state are kept in the QTimer alone.
 */
#pragma once
// The playback timer on a QTimer of the user-interface thread.

#include "platform/media/PlaybackTimer.h"

#include <QTimer>

class QtPlaybackTimer final : public PlaybackTimer {
public:
    QtPlaybackTimer();
    void setInterval(int ms) override { m_timer.setInterval(ms); }
    int interval() const override { return m_timer.interval(); }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return m_timer.isActive(); }
    void setOnTimer(std::function<void()> onTimer) override { m_onTimer = std::move(onTimer); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimer;
};
