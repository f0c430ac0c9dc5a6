#pragma once
// What the playback logic shows, as the now-playing model takes it in and
// passes it on to the views: the three labels of the bottom panel, the
// status bar, the two buttons, the tray icon's animation and the title of
// the stream playing.

#include <QString>

class PlaybackView {
public:
    virtual ~PlaybackView() = default;

    virtual void setInfoText(const QString& text) = 0;     // the state label: the state text
    virtual void setPositionText(const QString& text) = 0; // the position label: position and length
    virtual void setSpeedText(const QString& text) = 0;    // the bit-rate label: bit rate
    virtual void setStatusText(const QString& text) = 0;   // statusBar's simple text
    // What the stream playing says it plays; empty when it names nothing or
    // has stopped, failed or given way to another.
    virtual void setStreamTitle(const QString& title) = 0;
    // What the stream playing calls itself (its list's title of it, else
    // its server's name); empty while neither is known.
    virtual void setStreamName(const QString& name) = 0;

    virtual void setPlayEnabled(bool enabled) = 0; // the Play button
    virtual void setStopEnabled(bool enabled) = 0; // the Stop button

    // TrayIcon: cycleIcons on or off, and cycleInterval in milliseconds.
    virtual bool trayCycling() const = 0;
    virtual void setTrayCycling(bool on) = 0;
    virtual void setTrayCycleInterval(int ms) = 0;
};
