#pragma once
// Starting and stopping streams and turning the player components' events
// into what the main window shows: state text, position, bit rate, errors,
// button states and the tray icon's animation. The window implements
// IPlaybackView and forwards its Stop button here; everything else is wired
// by CreatePlayers.

#include "MediaPlayerNew.h"
#include "PlaybackTimer.h"
#include "PlaybackView.h"
#include "PlayerFactory.h"
#include "RadioInfoU.h"
#include "RealAudio.h"

#include <QObject>

#include <memory>
#include <string>

class TPlaybackMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int StateTimerInterval = 150;
    static constexpr int BufferingTimerInterval = 350;
    static constexpr int ConnectingCycleInterval = 300; // tray, while connecting or buffering
    static constexpr int PlayingCycleInterval = 100;    // tray, while playing

    // Null timers: timers of the event loop.
    TPlaybackMonitor(IPlaybackView& view, IPlayerFactory& factory, std::unique_ptr<IPlaybackTimer> stateTimer = nullptr,
                     std::unique_ptr<IPlaybackTimer> bufferingTimer = nullptr, QObject* parent = nullptr);
    ~TPlaybackMonitor() override; // FreePlayers

    // At window creation: empties the three labels and makes both components;
    // a component that cannot be made stays absent until the next start.
    void CreatePlayers();
    // At window destruction: releases both components (closing the media first).
    void FreePlayers();

    // Stops what played and hands url (bytes of the data code page) to the
    // component that ChoosePlayer picks with currentRecord's PlayType. The
    // Play button disables playBtn itself before calling this.
    void PlayStream(const std::string& url, const TRadioInfo& currentRecord);
    void StopPlayers();
    // The Stop button.
    void stopBtnClick();

    TRealAudio* RealAudio() const { return FRealAudio.get(); }
    TMediaPlayerNew* MediaPlayer() const { return FMediaPlayer.get(); }
    IPlaybackTimer& StateTimer() { return *FStateTimer; }
    IPlaybackTimer& BufferingTimer() { return *FBufferingTimer; }

    // Timer handlers.
    void StateTimerTimer();
    void BufferingTimerTimer();

    // Windows Media events.
    void MediaOpenStateChange(int OldState, int NewState);
    void MediaPlayStateChange(int OldState, int NewState);
    void MediaBuffering(bool Start);
    void MediaError();

    // RealAudio events.
    void RealPlayStateChange(int lNewState);
    void RealShowStatus(const QString& statusText);
    void RealBuffering(int lFlags, int lPercentage);
    void RealPositionChange(int lPos, int lLen);
    void RealErrorMessage(int uSeverity, int uRMACode, int uUserCode, const QString& pUserString,
                          const QString& pMoreInfoURL, const QString& pErrorString);

private:
    void CreateRealAudio();
    void CreateMediaPlayer();
    void MissingPlayer(const QString& message);
    void BackToIdle();
    void StartTrayCycling(int interval);
    void SetPositionLabel(const QString& text);

    IPlaybackView& FView;
    IPlayerFactory& FFactory;
    std::unique_ptr<IPlaybackTimer> FStateTimer;
    std::unique_ptr<IPlaybackTimer> FBufferingTimer;
    std::unique_ptr<TRealAudio> FRealAudio;
    std::unique_ptr<TMediaPlayerNew> FMediaPlayer;
};
