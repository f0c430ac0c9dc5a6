#pragma once
// The Windows Media Player component: the properties, states and events the
// player relies on, played by a media engine.

#include "MediaEngine.h"
#include "MediaProxy.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class WindowsMediaComponent : public QObject {
    Q_OBJECT
public:
    // Open states, numbered as the component reports them.
    enum class OpenState : int {
        Closed = 0,     // no media
        Locating = 3,   // finding the media (reading a playlist)
        Connecting = 4, // connecting to the server
        Opening = 5,    // the server answered; the media is being opened
        Open = 6        // open: buffering or playing
    };
    // Play states, numbered as the component reports them.
    enum class PlayState : int {
        Stopped = 0, // stopped, or the stream ended (the media stays open)
        Paused = 1,  // paused
        Playing = 2, // playing
        Closed = 8,  // the media was closed (fileName set empty)
        Reconnecting = 11 // the stream dropped; it is being opened again
    };

    explicit WindowsMediaComponent(std::unique_ptr<MediaEngine> engine, QObject* parent = nullptr);
    ~WindowsMediaComponent() override;

    // Read at every open, as the component reads its own proxy preferences;
    // without one the engine keeps its own setting.
    using ProxySource = std::function<MediaProxy()>;
    void setProxySource(ProxySource source) { m_proxySource = std::move(source); }

    // A URL opens and starts it; an empty string closes the current media.
    void setFileName(const QString& url);
    QString fileName() const { return m_fileName; }
    void stop();

    double currentPosition() const; // seconds
    double duration() const;        // seconds; 0 for a live stream
    QString streamTitle() const; // what the stream says it plays; empty: nothing
    int bandwidth() const;          // bits per second; 0 while unknown
    int bufferingProgress() const;  // percent
    PlayState playState() const { return m_playState; }
    OpenState openState() const { return m_openState; }
    bool hasError() const { return m_hasError; } // true once the media failed, until the next fileName
    std::uint32_t errorCode() const { return m_errorCode; } // 0x80070002: the URL was not found
    QString errorDescription() const { return m_errorDescription; }

    // The control's own panels; this component has none to show.
    void setShowAudioControls(bool show) { m_showAudioControls = show; }
    void setShowControls(bool show) { m_showControls = show; }
    void setShowPositionControls(bool show) { m_showPositionControls = show; }
    void setShowTracker(bool show) { m_showTracker = show; }

Q_SIGNALS:
    void openStateChanged(OpenState oldState, OpenState newState);
    void playStateChanged(PlayState oldState, PlayState newState);
    void bufferingChanged(bool start);
    void errorOccurred();
    // The stream's title changed (empty: it names nothing any more).
    void streamTitleChanged(const QString& title);

private:
    void onEngineState(MediaEngine::State state);
    void setOpenState(OpenState state);
    void setPlayState(PlayState state);
    void endBuffering(bool report);

    std::unique_ptr<MediaEngine> m_engine;
    ProxySource m_proxySource;
    QString m_fileName;
    OpenState m_openState = OpenState::Closed;
    PlayState m_playState = PlayState::Stopped;
    bool m_buffering = false;
    bool m_hasError = false;
    std::uint32_t m_errorCode = 0;
    QString m_errorDescription;
    bool m_showAudioControls = true;
    bool m_showControls = true;
    bool m_showPositionControls = true;
    bool m_showTracker = true;
};
