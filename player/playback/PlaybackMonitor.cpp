#include "PlaybackMonitor.h"

#include "ChoosePlayer.h"
#include "ErrorCodes.h"
#include "Gb18030Codec.h"
#include "QtPlaybackTimer.h"
#include "StatusTexts.h"

TPlaybackMonitor::TPlaybackMonitor(IPlaybackView& view, IPlayerFactory& factory,
                                   std::unique_ptr<IPlaybackTimer> stateTimer,
                                   std::unique_ptr<IPlaybackTimer> bufferingTimer, QObject* parent)
    : QObject(parent)
    , FView(view)
    , FFactory(factory)
    , FStateTimer(stateTimer ? std::move(stateTimer) : std::make_unique<TQtPlaybackTimer>())
    , FBufferingTimer(bufferingTimer ? std::move(bufferingTimer) : std::make_unique<TQtPlaybackTimer>())
{
    FStateTimer->SetInterval(StateTimerInterval);
    FStateTimer->SetEnabled(false);
    FStateTimer->SetOnTimer([this] { StateTimerTimer(); });
    FBufferingTimer->SetInterval(BufferingTimerInterval);
    FBufferingTimer->SetEnabled(false);
    FBufferingTimer->SetOnTimer([this] { BufferingTimerTimer(); });
}

TPlaybackMonitor::~TPlaybackMonitor()
{
    FStateTimer->SetEnabled(false);
    FBufferingTimer->SetEnabled(false);
    FreePlayers();
}

void TPlaybackMonitor::CreatePlayers()
{
    FView.SetSpeedText(QString());
    FView.SetInfoText(QString());
    FView.SetPositionText(QString());
    // Two separate guarded blocks: one missing component never keeps the
    // other from being made.
    try {
        CreateRealAudio();
    } catch (...) {
    }
    try {
        CreateMediaPlayer();
    } catch (...) {
    }
}

void TPlaybackMonitor::CreateRealAudio()
{
    FRealAudio = FFactory.CreateRealAudio();
    if (!FRealAudio)
        return;
    FRealAudio->SetVisible(false);
    FRealAudio->SetAutoStart(true);
    TRealAudio* real = FRealAudio.get();
    connect(real, &TRealAudio::OnPlayStateChange, this, &TPlaybackMonitor::RealPlayStateChange);
    connect(real, &TRealAudio::OnShowStatus, this, &TPlaybackMonitor::RealShowStatus);
    connect(real, &TRealAudio::OnBuffering, this, &TPlaybackMonitor::RealBuffering);
    connect(real, &TRealAudio::OnPositionChange, this, &TPlaybackMonitor::RealPositionChange);
    connect(real, &TRealAudio::OnErrorMessage, this, &TPlaybackMonitor::RealErrorMessage);
}

void TPlaybackMonitor::CreateMediaPlayer()
{
    FMediaPlayer = FFactory.CreateMediaPlayer();
    if (!FMediaPlayer)
        return;
    FMediaPlayer->SetShowAudioControls(false);
    FMediaPlayer->SetShowControls(false);
    FMediaPlayer->SetShowPositionControls(false);
    FMediaPlayer->SetShowTracker(false);
    TMediaPlayerNew* media = FMediaPlayer.get();
    connect(media, &TMediaPlayerNew::OnOpenStateChange, this, &TPlaybackMonitor::MediaOpenStateChange);
    connect(media, &TMediaPlayerNew::OnPlayStateChange, this, &TPlaybackMonitor::MediaPlayStateChange);
    connect(media, &TMediaPlayerNew::OnBuffering, this, &TPlaybackMonitor::MediaBuffering);
    connect(media, &TMediaPlayerNew::OnError, this, &TPlaybackMonitor::MediaError);
}

void TPlaybackMonitor::FreePlayers()
{
    // The window is going: the components' last events have nobody to tell.
    if (FRealAudio) {
        FRealAudio->disconnect(this);
        FRealAudio.reset();
    }
    if (FMediaPlayer) {
        FMediaPlayer->disconnect(this);
        FMediaPlayer->SetFileName(QString());
        FMediaPlayer.reset();
    }
}

void TPlaybackMonitor::PlayStream(const std::string& url, const TRadioInfo& currentRecord)
{
    FView.SetInfoText(StatusText::Locating());
    StartTrayCycling(ConnectingCycleInterval);
    StopPlayers();

    const QString address = Gb18030Codec::ToUnicode(url);
    switch (ChoosePlayer(url, currentRecord.PlayType)) {
    case RealAudioPlayer:
        if (!FRealAudio) {
            MissingPlayer(StatusText::NoRealPlayer());
            return;
        }
        if (FRealAudio->GetSource() != address)
            FRealAudio->SetSource(address);
        else
            FRealAudio->DoPlay();
        break;
    case WindowsMediaPlayer:
        if (!FMediaPlayer) {
            MissingPlayer(StatusText::NoWindowsMediaPlayer());
            return;
        }
        FMediaPlayer->SetFileName(address);
        FStateTimer->SetEnabled(true);
        break;
    default:
        // A play format no component knows: nothing starts, so nothing may
        // look as if it were starting.
        FView.SetInfoText(QString());
        FView.SetTrayCycling(false);
        FView.SetPlayEnabled(true);
        return;
    }
    FView.SetStopEnabled(true);
}

void TPlaybackMonitor::MissingPlayer(const QString& message)
{
    FView.SetStatusText(message);
    FView.SetInfoText(QString());
    FView.SetPositionText(QString());
    FView.SetSpeedText(QString());
    FView.SetTrayCycling(false);
    FView.SetPlayEnabled(true);
}

void TPlaybackMonitor::StopPlayers()
{
    if (FRealAudio)
        FRealAudio->DoStop();
    if (FMediaPlayer) {
        // Close whatever is open or still opening: a connection in progress
        // would otherwise start playing after Stop.
        if (FMediaPlayer->PlayState() > 0 || FMediaPlayer->OpenState() != TMediaPlayerNew::osClosed)
            FMediaPlayer->SetFileName(QString());
        FStateTimer->SetEnabled(false);
        // Its media is gone, so is its buffering.
        FBufferingTimer->SetEnabled(false);
    }
}

void TPlaybackMonitor::stopBtnClick()
{
    FView.SetStopEnabled(false);
    FView.SetInfoText(StatusText::Stopping());
    FView.SetTrayCycling(false);
    FStateTimer->SetEnabled(false);
    FBufferingTimer->SetEnabled(false);
    StopPlayers();
    FView.SetSpeedText(StatusText::StoppedSpeed());
    FView.SetPositionText(StatusText::StoppedPosition());
    FView.SetInfoText(StatusText::Stopped());
    FView.SetPlayEnabled(true);
}

void TPlaybackMonitor::BackToIdle()
{
    FView.SetPlayEnabled(true);
    FView.SetTrayCycling(false);
    FView.SetStopEnabled(false);
}

void TPlaybackMonitor::StartTrayCycling(int interval)
{
    FView.SetTrayCycleInterval(interval);
    if (!FView.TrayCycling())
        FView.SetTrayCycling(true);
}

void TPlaybackMonitor::SetPositionLabel(const QString& text)
{
    if (!text.isEmpty())
        FView.SetPositionText(text);
}

void TPlaybackMonitor::StateTimerTimer()
{
    if (!FMediaPlayer)
        return;
    SetPositionLabel(PositionText(FMediaPlayer->CurrentPosition(), FMediaPlayer->Duration()));
    const int bandwidth = FMediaPlayer->Bandwidth();
    if (bandwidth > 0)
        FView.SetSpeedText(BitRateText(bandwidth / 1000.0));
}

void TPlaybackMonitor::BufferingTimerTimer()
{
    if (!FMediaPlayer)
        return;
    FView.SetInfoText(StatusText::Buffering(FMediaPlayer->BufferingProgress()));
    FView.SetTrayCycleInterval(ConnectingCycleInterval);
}

void TPlaybackMonitor::MediaOpenStateChange(int /*OldState*/, int NewState)
{
    if (const QString text = OpenStateText(NewState); !text.isEmpty())
        FView.SetInfoText(text);
    if (FMediaPlayer && FMediaPlayer->HasError() && NewState == TMediaPlayerNew::osClosed) {
        FStateTimer->SetEnabled(false);
        BackToIdle();
        FView.SetInfoText(StatusText::Stopped());
    }
}

void TPlaybackMonitor::MediaPlayStateChange(int /*OldState*/, int NewState)
{
    if (const QString text = PlayStateText(NewState); !text.isEmpty())
        FView.SetInfoText(text);
    const bool ended = NewState == TMediaPlayerNew::psStopped || NewState == TMediaPlayerNew::psPaused
        || NewState == TMediaPlayerNew::psClosed;
    if (FMediaPlayer && FMediaPlayer->HasError() && ended) {
        FStateTimer->SetEnabled(false);
        BackToIdle();
    }
}

void TPlaybackMonitor::MediaBuffering(bool Start)
{
    if (Start) {
        FBufferingTimer->SetEnabled(true);
        return;
    }
    FBufferingTimer->SetEnabled(false);
    if (FMediaPlayer && FMediaPlayer->HasError())
        return;
    FView.SetInfoText(StatusText::Playing());
    StartTrayCycling(PlayingCycleInterval);
}

void TPlaybackMonitor::MediaError()
{
    if (!FMediaPlayer)
        return;
    if (FMediaPlayer->ErrorCode() == ErrorCodes::FileNotFound)
        FView.SetStatusText(StatusText::CheckUrl());
    else
        FView.SetStatusText(FMediaPlayer->ErrorDescription());
}

void TPlaybackMonitor::RealPlayStateChange(int lNewState)
{
    if (lNewState == TRealAudio::rsBuffering)
        return;
    FView.SetInfoText(RealStateText(lNewState)); // empty for an unknown state
    if (lNewState == TRealAudio::rsPlaying)
        StartTrayCycling(PlayingCycleInterval);
}

void TPlaybackMonitor::RealShowStatus(const QString& statusText)
{
    if (!FRealAudio)
        return;
    const int state = FRealAudio->GetPlayState();
    switch (state) {
    case TRealAudio::rsBuffering:
        return;
    case TRealAudio::rsStopped:
    case TRealAudio::rsPaused:
        FView.SetInfoText(RealStateText(state));
        FView.SetTrayCycling(false);
        return;
    case TRealAudio::rsContacting:
        FView.SetInfoText(RealStateText(state));
        return;
    case TRealAudio::rsPlaying:
        FView.SetInfoText(RealStateText(state));
        StartTrayCycling(PlayingCycleInterval);
        return;
    default:
        FView.SetInfoText(statusText);
        return;
    }
}

void TPlaybackMonitor::RealBuffering(int /*lFlags*/, int lPercentage)
{
    if (lPercentage > 0)
        FView.SetInfoText(StatusText::Buffering(lPercentage));
    if (FRealAudio)
        FView.SetSpeedText(BitRateText(FRealAudio->GetBandwidth() / 1024.0));
    FView.SetTrayCycleInterval(ConnectingCycleInterval);
}

void TPlaybackMonitor::RealPositionChange(int lPos, int /*lLen*/)
{
    if (!FRealAudio)
        return;
    SetPositionLabel(PositionText(lPos / 1000.0, FRealAudio->GetLength() / 1000.0));
    FView.SetSpeedText(BitRateText(FRealAudio->GetBandwidth() / 1000.0));
}

void TPlaybackMonitor::RealErrorMessage(int /*uSeverity*/, int /*uRMACode*/, int /*uUserCode*/,
                                        const QString& /*pUserString*/, const QString& /*pMoreInfoURL*/,
                                        const QString& pErrorString)
{
    BackToIdle();
    FView.SetStatusText(pErrorString);
}
