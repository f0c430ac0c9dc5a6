#pragma once
// The RealAudio component: source, play, stop, state, length, bandwidth and
// its events, played by a media engine. Positions and lengths are in
// milliseconds.

#include "MediaEngine.h"
#include "PlaybackTimer.h"

#include <QObject>
#include <QString>

#include <memory>

class RealAudioComponent : public QObject {
    Q_OBJECT
public:
    // Play states, numbered as GetPlayState and OnPlayStateChange give them.
    enum PlayStateValue : int {
        RealStopped = 0,    // stopped, ended or failed
        RealContacting = 1, // finding and connecting to the source
        RealBuffering = 2,  // filling the buffer
        RealPlaying = 3,    // playing
        RealPaused = 4      // paused
    };
    static constexpr int PositionInterval = 500; // ms between position events while playing

    // positionTimer paces OnPositionChange; null: a timer of the event loop.
    explicit RealAudioComponent(std::unique_ptr<MediaEngine> engine, std::unique_ptr<PlaybackTimer> positionTimer = nullptr,
                        QObject* parent = nullptr);
    ~RealAudioComponent() override;

    QString getSource() const { return m_source; }
    // Sets the source; with AutoStart on, this starts playing it.
    void setSource(const QString& url);
    void doPlay(); // plays the current source again
    void doStop();
    int getPlayState() const { return m_playState; }
    int getLength() const;    // ms; 0 for a live stream
    int getPosition() const;  // ms
    int getBandwidth() const; // bits per second; 0 while unknown

    void setAutoStart(bool on) { m_autoStart = on; }
    bool getAutoStart() const { return m_autoStart; }
    // The control is windowless here; the flag is only kept.
    void setVisible(bool visible) { m_visible = visible; }

Q_SIGNALS:
    void onPlayStateChange(int lNewState);
    void onShowStatus(const QString& statusText);
    void onBuffering(int lFlags, int lPercentage);
    void onPositionChange(int lPos, int lLen);
    void onErrorMessage(int uSeverity, int uRMACode, int uUserCode, const QString& pUserString,
                        const QString& pMoreInfoURL, const QString& pErrorString);

private:
    void onEngineState(MediaEngine::State state);
    void setPlayState(int state);
    void onPositionTimer();

    std::unique_ptr<MediaEngine> m_engine;
    std::unique_ptr<PlaybackTimer> m_positionTimer;
    QString m_source;
    int m_playState = RealStopped;
    bool m_autoStart = false;
    bool m_visible = true;
};
