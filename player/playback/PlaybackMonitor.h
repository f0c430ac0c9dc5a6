#pragma once
// Starting and stopping streams and turning the media engine's states into
// what the main window shows: state text, position, bit rate, errors, the
// stream's title, button states and the tray icon's animation. The
// now-playing model (NowPlaying) implements PlaybackView and asks it to
// play and stop.
//
// A stream plays on the engine of its play type (choosePlayer). The play
// type decides only how the window speaks of the engine: which numbered
// states it tells apart and their texts (StatusTexts.h), and whether the
// position and the buffering are polled by the window's timers (Windows
// Media) or follow the engine's reports (RealAudio).

#include "platform/media/MediaEngine.h"
#include "platform/media/PlaybackTimer.h"
#include "player/playback/PlaybackView.h"
#include "player/playback/PlayerFactory.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// playType is the station's play format (0 automatic, 1 Real, 2 Windows
// Media); any value other than 0 is returned as it is. Otherwise the
// address decides: its last three characters against the two lists of
// names, then the protocol, then whether its last path part has a dot.
// Every test is a case-sensitive search.
std::int32_t choosePlayer(QStringView url, std::int32_t playType);

class PlaybackMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int StateTimerInterval = 150;
    static constexpr int BufferingTimerInterval = 350;
    static constexpr int PositionInterval = 500;       // RealAudio position reports while playing
    static constexpr int ConnectingCycleInterval = 300; // tray, while connecting or buffering
    static constexpr int PlayingCycleInterval = 100;    // tray, while playing

    // Null timers: timers of the event loop.
    PlaybackMonitor(PlaybackView& view, PlayerFactory& factory, std::unique_ptr<PlaybackTimer> stateTimer = nullptr,
                    std::unique_ptr<PlaybackTimer> bufferingTimer = nullptr,
                    std::unique_ptr<PlaybackTimer> positionTimer = nullptr, QObject* parent = nullptr);
    ~PlaybackMonitor() override; // freePlayers

    // Empties the three labels and makes the engine of each play type; one
    // that cannot be made stays absent until the next start, and is
    // reported only when a stream needs it.
    void createPlayers();
    // At window creation: empties the three labels; the engines are made as
    // createPlayers makes them, when the first stream is played. Making one
    // waits for the media framework's start, which the window need not wait
    // for.
    void createPlayersAtFirstStream();
    // At window destruction: releases both engines (closing the media first).
    void freePlayers();
    bool hasPlayer(PlayerCode player) const;

    // Stops what played and hands url to the engine that choosePlayer picks
    // with playType. The Play button disables the Play button itself before
    // calling this.
    void playStream(const QString& url, std::int32_t playType);
    void stopPlayers();
    // The Stop button.
    void stop();

    PlaybackTimer& stateTimer() { return *m_stateTimer; }
    PlaybackTimer& bufferingTimer() { return *m_bufferingTimer; }
    PlaybackTimer& positionTimer() { return *m_positionTimer; }

private:
    // Windows Media: open and play states, numbered as StatusTexts names them.
    enum OpenState : int { OpenClosed = 0, OpenLocating = 3, OpenConnecting = 4, OpenOpening = 5, OpenOpen = 6 };
    enum MediaPlayState : int { MediaStopped = 0, MediaPaused = 1, MediaPlaying = 2, MediaClosed = 8, MediaReconnecting = 11 };
    // RealAudio: play states, numbered as StatusTexts names them.
    enum RealState : int { RealStopped = 0, RealContacting = 1, RealBuffering = 2, RealPlaying = 3, RealPaused = 4, RealReconnecting = 5 };

    void clearLabels();
    void makeEngines(); // once
    MediaEngine* createEngine(PlayerCode player);
    void openOn(PlayerCode player, MediaEngine& engine, const QString& url);
    void missingPlayer(const QString& message);
    void backToIdle();
    void showStopped(); // the labels as Stop leaves them
    void showReconnecting();
    void streamEnded(); // the stream ended by itself, for good
    void startTrayCycling(int interval);
    void setPositionLabel(const QString& text);

    // Windows Media.
    void setMediaFile(const QString& url); // empty: closes the media
    void onMediaEngineState(MediaEngine::State state);
    void setOpenState(OpenState state);
    void setMediaPlayState(MediaPlayState state);
    void setMediaBuffering(bool start, bool report);
    void onStateTimer();
    void onBufferingTimer();

    // RealAudio.
    void onRealEngineState(MediaEngine::State state);
    void setRealState(RealState state);
    void onRealBuffering(int percentage);
    void onPositionTimer();

    PlaybackView& m_view;
    PlayerFactory& m_factory;
    std::unique_ptr<PlaybackTimer> m_stateTimer;
    std::unique_ptr<PlaybackTimer> m_bufferingTimer;
    std::unique_ptr<PlaybackTimer> m_positionTimer;
    std::unique_ptr<MediaEngine> m_realEngine;
    std::unique_ptr<MediaEngine> m_mediaEngine;
    bool m_enginesMade = false;
    OpenState m_openState = OpenClosed;
    MediaPlayState m_mediaPlayState = MediaStopped;
    bool m_mediaBuffering = false;
    bool m_mediaFailed = false; // since the last file: the media failed
    RealState m_realState = RealStopped;
    bool m_stopping = false; // inside stopPlayers
};
