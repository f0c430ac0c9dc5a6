#pragma once
// The texts the playback status shows.

#include <QString>

namespace StatusText {
QString Locating();            // "正在定位..."
QString Playing();             // "正在播放"
QString Stopped();             // "已停止"
QString Stopping();            // "停止中..."
QString Buffering(int percent); // "正在缓冲(n%)"
QString StoppedSpeed();        // the bit rate shown after Stop
QString StoppedPosition();     // "00:00"
QString CheckUrl();            // the message for an address that was not found
QString NoRealPlayer();
QString NoWindowsMediaPlayer();
} // namespace StatusText

// Windows Media open state 3, 4, 5; empty (no text) for any other.
QString OpenStateText(int state);
// Windows Media play state 0, 1, 2, 8; empty for any other.
QString PlayStateText(int state);
// RealAudio play state 0, 1, 3, 4; empty for any other (2 included).
QString RealStateText(int state);

// The position in whole seconds (the fraction cut off), then "/" and the
// length when it is greater than 0: "01:05/03:20". Empty for a negative
// position.
QString PositionText(double seconds, double lengthSeconds);
// "%8.1fKbps" of kilobits per second: "    48.0Kbps".
QString BitRateText(double kbps);
