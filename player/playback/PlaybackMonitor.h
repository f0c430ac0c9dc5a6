#pragma once
// Starting and stopping streams and turning the player components' events
// into what the main window shows: state text, position, bit rate, errors,
// the stream's title, button states and the tray icon's animation. The
// window implements IPlaybackView and forwards its Stop button here;
// everything else is wired by createPlayers.

#include "WindowsMediaComponent.h"
#include "PlaybackTimer.h"
#include "PlaybackView.h"
#include "PlayerFactory.h"
#include "StationRecordFile.h"
#include "RealAudioComponent.h"

#include <QObject>

#include <memory>
#include <string>

class PlaybackMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int StateTimerInterval = 150;
    static constexpr int BufferingTimerInterval = 350;
    static constexpr int ConnectingCycleInterval = 300; // tray, while connecting or buffering
    static constexpr int PlayingCycleInterval = 100;    // tray, while playing

    // Null timers: timers of the event loop.
    PlaybackMonitor(PlaybackView& view, PlayerFactory& factory, std::unique_ptr<PlaybackTimer> stateTimer = nullptr,
                     std::unique_ptr<PlaybackTimer> bufferingTimer = nullptr, QObject* parent = nullptr);
    ~PlaybackMonitor() override; // freePlayers

    // At window creation: empties the three labels and makes both components;
    // a component that cannot be made stays absent until the next start.
    void createPlayers();
    // At window destruction: releases both components (closing the media first).
    void freePlayers();

    // Stops what played and hands url (bytes of the data code page) to the
    // component that choosePlayer picks with currentRecord's playType. The
    // Play button disables the Play button itself before calling this.
    void playStream(const std::string& url, const StationRecord& currentRecord);
    void stopPlayers();
    // The Stop button.
    void stop();

    RealAudioComponent* realAudio() const { return m_realAudio.get(); }
    WindowsMediaComponent* windowsMedia() const { return m_mediaPlayer.get(); }
    PlaybackTimer& stateTimer() { return *m_stateTimer; }
    PlaybackTimer& bufferingTimer() { return *m_bufferingTimer; }

    // Timer handlers.
    void onStateTimer();
    void onBufferingTimer();

    // Windows Media events.
    void onMediaOpenStateChange(WindowsMediaComponent::OpenState oldState, WindowsMediaComponent::OpenState newState);
    void onMediaPlayStateChange(WindowsMediaComponent::PlayState oldState, WindowsMediaComponent::PlayState newState);
    void onMediaBuffering(bool start);
    void MediaError();

    // Either component: the stream's title changed.
    void onStreamTitleChange(const QString& title);

    // RealAudio events.
    void onRealPlayStateChange(RealAudioComponent::PlayState newState);
    void onRealShowStatus(const QString& statusText);
    void onRealBuffering(int flags, int percentage);
    void onRealPositionChange(int positionMs, int lengthMs);
    void onRealErrorMessage(int severity, int rmaCode, int userCode, const QString& userString,
                          const QString& moreInfoUrl, const QString& errorString);

private:
    void createRealAudio();
    void createWindowsMedia();
    void missingPlayer(const QString& message);
    void backToIdle();
    void showStopped(); // the labels as Stop leaves them
    void showReconnecting();
    void streamEnded(); // the stream ended by itself, for good
    void startTrayCycling(int interval);
    void setPositionLabel(const QString& text);

    PlaybackView& m_view;
    PlayerFactory& m_factory;
    std::unique_ptr<PlaybackTimer> m_stateTimer;
    std::unique_ptr<PlaybackTimer> m_bufferingTimer;
    std::unique_ptr<RealAudioComponent> m_realAudio;
    std::unique_ptr<WindowsMediaComponent> m_mediaPlayer;
    bool m_stopping = false; // inside stopPlayers
};
