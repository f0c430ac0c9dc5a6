#pragma once
// What the playback logic shows, as the main window implements it: the three
// labels of the bottom panel, the status bar, the two buttons and the tray
// icon's animation.

#include <QString>

class IPlaybackView {
public:
    virtual ~IPlaybackView() = default;

    virtual void SetInfoText(const QString& text) = 0;     // infoLbl: the state text
    virtual void SetPositionText(const QString& text) = 0; // CurPosLbl: position and length
    virtual void SetSpeedText(const QString& text) = 0;    // SpeedLbl: bit rate
    virtual void SetStatusText(const QString& text) = 0;   // StatusBar's simple text

    virtual void SetPlayEnabled(bool enabled) = 0; // playBtn
    virtual void SetStopEnabled(bool enabled) = 0; // stopBtn

    // TrayIcon: CycleIcons on or off, and CycleInterval in milliseconds.
    virtual bool TrayCycling() const = 0;
    virtual void SetTrayCycling(bool on) = 0;
    virtual void SetTrayCycleInterval(int ms) = 0;
};
