/*
 * Passes each QTimer timeout to the stored callback, if set; enabling leaves a running countdown
 * alone.
 */
#include "QtPlaybackTimer.h"

TQtPlaybackTimer::TQtPlaybackTimer()
{
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (FOnTimer)
            FOnTimer();
    });
}

void TQtPlaybackTimer::SetEnabled(bool enabled)
{
    if (!enabled)
        FTimer.stop();
    else if (!FTimer.isActive())
        FTimer.start();
}
