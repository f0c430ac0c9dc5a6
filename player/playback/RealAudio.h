#pragma once
// The RealAudio component: source, play, stop, state, length, bandwidth and
// its events, played by a media engine. Positions and lengths are in
// milliseconds.

#include "MediaEngine.h"
#include "PlaybackTimer.h"

#include <QObject>
#include <QString>

#include <memory>

class TRealAudio : public QObject {
    Q_OBJECT
public:
    // Play states, numbered as GetPlayState and OnPlayStateChange give them.
    enum PlayStateValue : int {
        rsStopped = 0,    // stopped, ended or failed
        rsContacting = 1, // finding and connecting to the source
        rsBuffering = 2,  // filling the buffer
        rsPlaying = 3,    // playing
        rsPaused = 4      // paused
    };
    static constexpr int PositionInterval = 500; // ms between position events while playing

    // positionTimer paces OnPositionChange; null: a timer of the event loop.
    explicit TRealAudio(std::unique_ptr<MediaEngine> engine, std::unique_ptr<IPlaybackTimer> positionTimer = nullptr,
                        QObject* parent = nullptr);
    ~TRealAudio() override;

    QString GetSource() const { return FSource; }
    // Sets the source; with AutoStart on, this starts playing it.
    void SetSource(const QString& url);
    void DoPlay(); // plays the current source again
    void DoStop();
    int GetPlayState() const { return FPlayState; }
    int GetLength() const;    // ms; 0 for a live stream
    int GetPosition() const;  // ms
    int GetBandwidth() const; // bits per second; 0 while unknown

    void SetAutoStart(bool on) { FAutoStart = on; }
    bool GetAutoStart() const { return FAutoStart; }
    // The control is windowless here; the flag is only kept.
    void SetVisible(bool visible) { FVisible = visible; }

Q_SIGNALS:
    void OnPlayStateChange(int lNewState);
    void OnShowStatus(const QString& statusText);
    void OnBuffering(int lFlags, int lPercentage);
    void OnPositionChange(int lPos, int lLen);
    void OnErrorMessage(int uSeverity, int uRMACode, int uUserCode, const QString& pUserString,
                        const QString& pMoreInfoURL, const QString& pErrorString);

private:
    void OnEngineState(MediaEngine::State state);
    void SetPlayState(int state);
    void OnPositionTimer();

    std::unique_ptr<MediaEngine> FEngine;
    std::unique_ptr<IPlaybackTimer> FPositionTimer;
    QString FSource;
    int FPlayState = rsStopped;
    bool FAutoStart = false;
    bool FVisible = true;
};
