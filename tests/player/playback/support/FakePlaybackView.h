/*
 * Keeps what the player last showed: each setter overwrites one field, so a test reads the latest
 * value without a window. State texts are also appended to a history, since a short-lived one
 * would be overwritten before the test looks.
 */
#pragma once
// The main window's playback controls, as plain fields a test reads.

#include "player/playback/PlaybackView.h"

#include <QStringList>

class FakePlaybackView final : public PlaybackView {
public:
    // Non-empty starting texts let a test tell a label not yet written from one that was cleared.
    QString stateText = QStringLiteral("infoLbl");
    QString positionText = QStringLiteral("CurPosLbl");
    QString bitRateText = QStringLiteral("SpeedLbl");
    QString statusText;
    QString streamTitle;
    QString streamName;
    bool playEnabled = true;
    bool stopEnabled = false;
    bool cycling = false;
    int trayInterval = 0;
    // The starting text is not included, and a text set twice in a row appears twice.
    QStringList infoHistory; // every state text shown, in order


    void setInfoText(const QString& text) override
    {
        stateText = text;
        infoHistory << text;
    }
    void setPositionText(const QString& text) override { positionText = text; }
    void setSpeedText(const QString& text) override { bitRateText = text; }
    void setStatusText(const QString& text) override { statusText = text; }
    void setStreamTitle(const QString& title) override { streamTitle = title; }
    void setStreamName(const QString& name) override { streamName = name; }
    void setPlayEnabled(bool enabled) override { playEnabled = enabled; }
    void setStopEnabled(bool enabled) override { stopEnabled = enabled; }
    bool trayCycling() const override { return cycling; }
    void setTrayCycling(bool on) override { cycling = on; }
    void setTrayCycleInterval(int ms) override { trayInterval = ms; }
};
