#pragma once
// The RealAudio component: source, play, stop, state, length, bandwidth and
// its events, played by a media engine. Positions and lengths are in
// milliseconds.

#include "MediaEngine.h"
#include "MediaProxy.h"
#include "PlaybackTimer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class RealAudioComponent : public QObject {
    Q_OBJECT
public:
    // Play states, numbered as the component gives them.
    enum class PlayState : int {
        Stopped = 0,    // stopped, ended or failed
        Contacting = 1, // finding and connecting to the source
        Buffering = 2,  // filling the buffer
        Playing = 3,    // playing
        Paused = 4,     // paused
        Reconnecting = 5 // the stream dropped; it is being opened again
    };
    static constexpr int PositionInterval = 500; // ms between position events while playing

    // positionTimer paces positionChanged; null: a timer of the event loop.
    explicit RealAudioComponent(std::unique_ptr<MediaEngine> engine, std::unique_ptr<PlaybackTimer> positionTimer = nullptr,
                        QObject* parent = nullptr);
    ~RealAudioComponent() override;

    // Read at every open, as the component reads its own proxy preferences;
    // without one the engine keeps its own setting.
    using ProxySource = std::function<MediaProxy()>;
    void setProxySource(ProxySource source) { m_proxySource = std::move(source); }

    QString source() const { return m_source; }
    // Sets the source; with autoStart on, this starts playing it.
    void setSource(const QString& url);
    void play(); // plays the current source again
    void stop();
    PlayState playState() const { return m_playState; }
    int length() const;    // ms; 0 for a live stream
    int position() const;  // ms
    QString streamTitle() const; // what the stream says it plays; empty: nothing
    int bandwidth() const; // bits per second; 0 while unknown

    void setAutoStart(bool on) { m_autoStart = on; }
    bool autoStart() const { return m_autoStart; }
    // The control is windowless here; the flag is only kept.
    void setVisible(bool visible) { m_visible = visible; }

Q_SIGNALS:
    void playStateChanged(PlayState newState);
    void statusShown(const QString& statusText);
    void bufferingChanged(int flags, int percentage);
    void positionChanged(int positionMs, int lengthMs);
    void errorReported(int severity, int rmaCode, int userCode, const QString& userString,
                       const QString& moreInfoUrl, const QString& errorString);
    // The stream's title changed (empty: it names nothing any more).
    void streamTitleChanged(const QString& title);

private:
    void onEngineState(MediaEngine::State state);
    void setPlayState(PlayState state);
    void onPositionTimer();

    std::unique_ptr<MediaEngine> m_engine;
    ProxySource m_proxySource;
    std::unique_ptr<PlaybackTimer> m_positionTimer;
    QString m_source;
    PlayState m_playState = PlayState::Stopped;
    bool m_autoStart = false;
    bool m_visible = true;
};
