/*
 * Passes each timeout to the callback set last; enabling a running timer leaves its countdown
 * alone.
 */
#include "platform/media/QtPlaybackTimer.h"

QtPlaybackTimer::QtPlaybackTimer()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_onTimer)
            m_onTimer();
    });
}

void QtPlaybackTimer::setEnabled(bool enabled)
{
    if (!enabled)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}
