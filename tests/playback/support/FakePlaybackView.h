/*
 * Stores what the monitor sets so that tests can read it back. Most fields keep the last value,
 * while state texts are also collected, since a later one would hide those before it.
 */
#pragma once
// The main window's playback controls, as plain fields a test reads.

#include "PlaybackView.h"

#include <QStringList>

// Assigning a new object over an old one resets all fields and the history.
class FakePlaybackView final : public IPlaybackView {
public:
    // Non-empty starting texts make a cleared label differ from an untouched one.
    QString infoLbl = QStringLiteral("infoLbl");
    QString CurPosLbl = QStringLiteral("CurPosLbl");
    QString SpeedLbl = QStringLiteral("SpeedLbl");
    QString statusText;
    bool playEnabled = true;
    bool stopEnabled = false;
    bool trayCycling = false;
    int trayInterval = 0;
    QStringList infoHistory; // every state text shown, in order


    void SetInfoText(const QString& text) override
    {
        infoLbl = text;
        infoHistory << text;
    }
    void SetPositionText(const QString& text) override { CurPosLbl = text; }
    void SetSpeedText(const QString& text) override { SpeedLbl = text; }
    void SetStatusText(const QString& text) override { statusText = text; }
    void SetPlayEnabled(bool enabled) override { playEnabled = enabled; }
    void SetStopEnabled(bool enabled) override { stopEnabled = enabled; }
    bool TrayCycling() const override { return trayCycling; }
    void SetTrayCycling(bool on) override { trayCycling = on; }
    void SetTrayCycleInterval(int ms) override { trayInterval = ms; }
};
