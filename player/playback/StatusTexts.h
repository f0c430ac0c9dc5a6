#pragma once
// The texts the playback status shows.

#include "platform/media/MediaEngine.h"

#include <QString>

#include <cstdint>

namespace StatusText {
QString locating();            // "正在定位..."
QString playing();             // "正在播放"
QString stopped();             // "已停止"
QString stopping();            // "停止中..."
QString reconnecting();        // "正在重新连接...", while a dropped stream is opened again
QString buffering(int percent); // "正在缓冲(n%)"
QString stoppedSpeed();        // the bit rate shown after Stop
QString stoppedPosition();     // "00:00"
QString checkUrl();            // the message for an address that was not found
QString noRealPlayer();
QString noWindowsMediaPlayer();
} // namespace StatusText

// The position in whole seconds (the fraction cut off), then "/" and the
// length when it is greater than 0: "01:05/03:20". Empty for a negative
// position.
QString positionText(double seconds, double lengthSeconds);
// "%8.1fKbps" of kilobits per second: "    48.0Kbps".
QString bitRateText(double kbps);

// The name an opened address plays under: what the stream calls itself
// (its list's title of it, else its server's name), else the file's name,
// else the address's host, else the address as given.
QString addressName(const QString& address, const QString& streamName = QString());

// What the status bar and the tray hint show while a stream plays.
struct NowPlayingTexts {
    QString status;   // the status bar's text
    QString trayHint; // the tray icon's hint
};
// name is the station's name, or the address typed (typedAddress: the status
// bar shows it without the blank it puts before a station's name); the hint
// is "<appTitle>  【<name>】". While the stream names a title, "<name>" reads
// "<name> – <title>" in both, the title on one line.
NowPlayingTexts nowPlayingTexts(const QString& appTitle, const QString& name, bool typedAddress,
                                const QString& title);
