#pragma once
// Starting and stopping streams and turning the media engine's states into
// what the main window shows: state text, position, bit rate, errors, the
// stream's title, button states and the tray icon's animation. The
// now-playing model (NowPlaying) implements PlaybackView and asks it to
// play and stop.
//
// Every stream plays on the one engine. Its play type (choosePlayer) decides
// only how the window speaks of the engine: which engine states it tells
// apart and their texts (PlayTypeStates below), and whether the
// position and the buffering are polled by the window's timers (Windows
// Media) or follow the engine's reports (RealAudio).

#include "platform/media/MediaEngine.h"
#include "platform/media/PlaybackTimer.h"
#include "platform/media/StreamAddress.h"
#include "player/playback/PlaybackView.h"
#include "player/playback/PlayerFactory.h"
#include "player/playback/StatusTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// How the window speaks of the one engine for each play type (the catalogue
// record's play format, 1 RealAudio or 2 Windows Media): the state text of
// each engine state, and whether the window's timers poll the position and
// the buffering (Windows Media) or the engine's reports bring them (RealAudio).
struct PlayTypeStates {
    int column; // of the table of texts
    bool timersPoll;

    // Empty: the state shows no text of its own.
    QString text(MediaEngine::State state) const;
};
// Null for a play type no player knows.
const PlayTypeStates* playTypeStates(std::int32_t playType);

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

    // Empties the three labels and makes the engine; when it cannot be
    // made it stays absent until the next start, and is reported only when
    // a stream needs it, in the words of the stream's play type.
    void createPlayers();
    // At window creation: empties the three labels; the engine is made as
    // createPlayers makes it, when the first stream is played. Making it
    // waits for the media framework's start, which the window need not wait
    // for.
    void createPlayersAtFirstStream();
    // At window destruction: releases the engine (closing the media first).
    void freePlayers();
    bool hasEngine() const { return m_engine != nullptr; }

    // Stops what played and hands the address's URL to the engine, spoken
    // of in the vocabulary of the play type that choosePlayer picks with
    // playType from the address's text. The Play button disables the Play
    // button itself before calling this.
    void playStream(const StreamAddress& address, std::int32_t playType);
    void stopPlayers();
    // The Stop button.
    void stop();

    PlaybackTimer& stateTimer() { return *m_stateTimer; }
    PlaybackTimer& bufferingTimer() { return *m_bufferingTimer; }
    PlaybackTimer& positionTimer() { return *m_positionTimer; }

private:
    using State = MediaEngine::State;

    void clearLabels();
    void makeEngine(); // once
    void openWithProxy(std::int32_t playType, const QUrl& url);
    void missingPlayer(const QString& message);
    void backToIdle();
    void showStopped(); // the labels as Stop leaves them
    void showReconnecting();
    void streamEnded(); // the stream ended by itself, for good
    void startTrayCycling(int interval);
    void setPositionLabel(const QString& text);
    void onEngineState(State state);

    // Windows Media: its opening and its play each keep the last engine
    // state that changed them, and each speaks when it changes.
    void closeMediaFile();
    void openMediaFile(const QUrl& url); // closes what was open first
    void onMediaEngineState(State state);
    void setOpening(State state);
    void setMediaPlay(State state);
    void setMediaBuffering(bool start, bool report);
    void onStateTimer();
    void onBufferingTimer();

    // RealAudio: one play state, spoken of when it changes.
    void onRealEngineState(State state);
    void setRealState(State state);
    void onRealBuffering(int percentage);
    void onPositionTimer();

    PlaybackView& m_view;
    PlayerFactory& m_factory;
    std::unique_ptr<PlaybackTimer> m_stateTimer;
    std::unique_ptr<PlaybackTimer> m_bufferingTimer;
    std::unique_ptr<PlaybackTimer> m_positionTimer;
    std::unique_ptr<MediaEngine> m_engine;
    bool m_engineMade = false;
    std::int32_t m_playType = 0;       // of the stream opened last; 0 before the first
    const PlayTypeStates* m_states = nullptr; // m_playType's
    // Windows Media. The opening: Idle (closed), Locating, Connecting,
    // Opening, or Buffering for a media that is open. The play: Stopped,
    // Playing, Reconnecting, or Idle for a media that was closed.
    State m_opening = State::Idle;
    State m_mediaPlay = State::Stopped;
    bool m_mediaBuffering = false;
    bool m_mediaFailed = false; // since the last file: the media failed
    // RealAudio: Stopped, Connecting, Buffering, Playing or Reconnecting.
    State m_realState = State::Stopped;
    bool m_stopping = false; // inside stopPlayers
};
