#include "PlaybackMonitor.h"

#include "ChoosePlayer.h"
#include "ErrorCodes.h"
#include "Gb18030Codec.h"
#include "LogCategories.h"
#include "QtPlaybackTimer.h"
#include "StatusTexts.h"

#include <QScopedValueRollback>

PlaybackMonitor::PlaybackMonitor(PlaybackView& view, PlayerFactory& factory,
                                   std::unique_ptr<PlaybackTimer> stateTimer,
                                   std::unique_ptr<PlaybackTimer> bufferingTimer, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_factory(factory)
    , m_stateTimer(stateTimer ? std::move(stateTimer) : std::make_unique<QtPlaybackTimer>())
    , m_bufferingTimer(bufferingTimer ? std::move(bufferingTimer) : std::make_unique<QtPlaybackTimer>())
{
    m_stateTimer->setInterval(StateTimerInterval);
    m_stateTimer->setEnabled(false);
    m_stateTimer->setOnTimer([this] { onStateTimer(); });
    m_bufferingTimer->setInterval(BufferingTimerInterval);
    m_bufferingTimer->setEnabled(false);
    m_bufferingTimer->setOnTimer([this] { onBufferingTimer(); });
}

PlaybackMonitor::~PlaybackMonitor()
{
    m_stateTimer->setEnabled(false);
    m_bufferingTimer->setEnabled(false);
    freePlayers();
}

void PlaybackMonitor::createPlayers()
{
    m_view.setSpeedText(QString());
    m_view.setInfoText(QString());
    m_view.setPositionText(QString());
    // Two separate guarded blocks: one missing component never keeps the
    // other from being made.
    // Either one is reported only when a stream needs it; the log says why.
    try {
        createRealAudio();
    } catch (const std::exception& error) {
        qCWarning(playbackLog, "RealAudio component unavailable: %s", error.what());
    }
    try {
        createWindowsMedia();
    } catch (const std::exception& error) {
        qCWarning(playbackLog, "Windows Media component unavailable: %s", error.what());
    }
}

void PlaybackMonitor::createRealAudio()
{
    m_realAudio = m_factory.createRealAudio();
    if (!m_realAudio)
        return;
    m_realAudio->setVisible(false);
    m_realAudio->setAutoStart(true);
    RealAudioComponent* real = m_realAudio.get();
    connect(real, &RealAudioComponent::playStateChanged, this, &PlaybackMonitor::onRealPlayStateChange);
    connect(real, &RealAudioComponent::statusShown, this, &PlaybackMonitor::onRealShowStatus);
    connect(real, &RealAudioComponent::bufferingChanged, this, &PlaybackMonitor::onRealBuffering);
    connect(real, &RealAudioComponent::positionChanged, this, &PlaybackMonitor::onRealPositionChange);
    connect(real, &RealAudioComponent::errorReported, this, &PlaybackMonitor::onRealErrorMessage);
    connect(real, &RealAudioComponent::streamTitleChanged, this, &PlaybackMonitor::onStreamTitleChange);
}

void PlaybackMonitor::createWindowsMedia()
{
    m_mediaPlayer = m_factory.createWindowsMedia();
    if (!m_mediaPlayer)
        return;
    m_mediaPlayer->setShowAudioControls(false);
    m_mediaPlayer->setShowControls(false);
    m_mediaPlayer->setShowPositionControls(false);
    m_mediaPlayer->setShowTracker(false);
    WindowsMediaComponent* media = m_mediaPlayer.get();
    connect(media, &WindowsMediaComponent::openStateChanged, this, &PlaybackMonitor::onMediaOpenStateChange);
    connect(media, &WindowsMediaComponent::playStateChanged, this, &PlaybackMonitor::onMediaPlayStateChange);
    connect(media, &WindowsMediaComponent::bufferingChanged, this, &PlaybackMonitor::onMediaBuffering);
    connect(media, &WindowsMediaComponent::errorOccurred, this, &PlaybackMonitor::MediaError);
    connect(media, &WindowsMediaComponent::streamTitleChanged, this, &PlaybackMonitor::onStreamTitleChange);
}

void PlaybackMonitor::freePlayers()
{
    // The window is going: the components' last events have nobody to tell.
    if (m_realAudio) {
        m_realAudio->disconnect(this);
        m_realAudio.reset();
    }
    if (m_mediaPlayer) {
        m_mediaPlayer->disconnect(this);
        m_mediaPlayer->setFileName(QString());
        m_mediaPlayer.reset();
    }
}

void PlaybackMonitor::playStream(const std::string& url, const StationRecord& currentRecord)
{
    m_view.setInfoText(StatusText::locating());
    startTrayCycling(ConnectingCycleInterval);
    stopPlayers();

    const QString address = Gb18030Codec::toUnicode(url);
    switch (choosePlayer(url, currentRecord.playType)) {
    case RealAudioPlayer:
        if (!m_realAudio) {
            missingPlayer(StatusText::noRealPlayer());
            return;
        }
        if (m_realAudio->source() != address)
            m_realAudio->setSource(address);
        else
            m_realAudio->play();
        break;
    case WindowsMediaPlayer:
        if (!m_mediaPlayer) {
            missingPlayer(StatusText::noWindowsMediaPlayer());
            return;
        }
        m_mediaPlayer->setFileName(address);
        m_stateTimer->setEnabled(true);
        break;
    default:
        // A play format no component knows: nothing starts, so nothing may
        // look as if it were starting.
        m_view.setInfoText(QString());
        m_view.setTrayCycling(false);
        m_view.setPlayEnabled(true);
        return;
    }
    m_view.setStopEnabled(true);
}

void PlaybackMonitor::missingPlayer(const QString& message)
{
    m_view.setStatusText(message);
    m_view.setInfoText(QString());
    m_view.setPositionText(QString());
    m_view.setSpeedText(QString());
    m_view.setTrayCycling(false);
    m_view.setPlayEnabled(true);
}

void PlaybackMonitor::stopPlayers()
{
    // What stops now was stopped by us: it did not end by itself.
    const QScopedValueRollback<bool> stopping(m_stopping, true);
    if (m_realAudio)
        m_realAudio->stop();
    if (m_mediaPlayer) {
        // Close whatever is open or still opening: a connection in progress
        // would otherwise start playing after Stop.
        if (m_mediaPlayer->playState() != WindowsMediaComponent::PlayState::Stopped || m_mediaPlayer->openState() != WindowsMediaComponent::OpenState::Closed)
            m_mediaPlayer->setFileName(QString());
        m_stateTimer->setEnabled(false);
        // Its media is gone, so is its buffering.
        m_bufferingTimer->setEnabled(false);
    }
}

void PlaybackMonitor::stop()
{
    m_view.setStopEnabled(false);
    m_view.setInfoText(StatusText::stopping());
    m_view.setTrayCycling(false);
    m_stateTimer->setEnabled(false);
    m_bufferingTimer->setEnabled(false);
    stopPlayers();
    showStopped();
    m_view.setPlayEnabled(true);
}

void PlaybackMonitor::showStopped()
{
    m_view.setSpeedText(StatusText::stoppedSpeed());
    m_view.setPositionText(StatusText::stoppedPosition());
    m_view.setInfoText(StatusText::stopped());
}

void PlaybackMonitor::backToIdle()
{
    m_view.setPlayEnabled(true);
    m_view.setTrayCycling(false);
    m_view.setStopEnabled(false);
}

void PlaybackMonitor::showReconnecting()
{
    // The stream is gone, so is its buffering; the station stays on show.
    // The component's state text already says "reconnecting".
    m_bufferingTimer->setEnabled(false);
    startTrayCycling(ConnectingCycleInterval);
}

void PlaybackMonitor::streamEnded()
{
    // Nothing plays any more: the window shows what Stop would leave.
    m_stateTimer->setEnabled(false);
    m_bufferingTimer->setEnabled(false);
    backToIdle();
    showStopped();
}

void PlaybackMonitor::startTrayCycling(int interval)
{
    m_view.setTrayCycleInterval(interval);
    if (!m_view.trayCycling())
        m_view.setTrayCycling(true);
}

void PlaybackMonitor::setPositionLabel(const QString& text)
{
    if (!text.isEmpty())
        m_view.setPositionText(text);
}

void PlaybackMonitor::onStateTimer()
{
    if (!m_mediaPlayer)
        return;
    setPositionLabel(positionText(m_mediaPlayer->currentPosition(), m_mediaPlayer->duration()));
    const int bandwidth = m_mediaPlayer->bandwidth();
    if (bandwidth > 0)
        m_view.setSpeedText(bitRateText(bandwidth / 1000.0));
}

void PlaybackMonitor::onBufferingTimer()
{
    if (!m_mediaPlayer)
        return;
    m_view.setInfoText(StatusText::buffering(m_mediaPlayer->bufferingProgress()));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

void PlaybackMonitor::onMediaOpenStateChange(WindowsMediaComponent::OpenState /*oldState*/,
                                             WindowsMediaComponent::OpenState newState)
{
    if (const QString text = openStateText(static_cast<int>(newState)); !text.isEmpty())
        m_view.setInfoText(text);
    if (m_mediaPlayer && m_mediaPlayer->hasError() && newState == WindowsMediaComponent::OpenState::Closed) {
        m_stateTimer->setEnabled(false);
        backToIdle();
        m_view.setInfoText(StatusText::stopped());
    }
}

void PlaybackMonitor::onMediaPlayStateChange(WindowsMediaComponent::PlayState oldState,
                                             WindowsMediaComponent::PlayState newState)
{
    if (const QString text = playStateText(static_cast<int>(newState)); !text.isEmpty())
        m_view.setInfoText(text);
    using PlayState = WindowsMediaComponent::PlayState;
    if (newState == PlayState::Reconnecting) {
        showReconnecting();
        return;
    }
    if (oldState == PlayState::Reconnecting && newState == PlayState::Playing)
        startTrayCycling(PlayingCycleInterval); // no buffering end announces it
    const bool ended = newState == PlayState::Stopped || newState == PlayState::Paused || newState == PlayState::Closed;
    if (m_mediaPlayer && m_mediaPlayer->hasError() && ended) {
        m_stateTimer->setEnabled(false);
        backToIdle();
    } else if (newState == PlayState::Stopped && !m_stopping) {
        streamEnded();
    }
}

void PlaybackMonitor::onMediaBuffering(bool start)
{
    if (start) {
        m_bufferingTimer->setEnabled(true);
        return;
    }
    m_bufferingTimer->setEnabled(false);
    if (m_mediaPlayer && m_mediaPlayer->hasError())
        return;
    m_view.setInfoText(StatusText::playing());
    startTrayCycling(PlayingCycleInterval);
}

void PlaybackMonitor::MediaError()
{
    if (!m_mediaPlayer)
        return;
    if (m_mediaPlayer->errorCode() == ErrorCodes::FileNotFound)
        m_view.setStatusText(StatusText::checkUrl());
    else
        m_view.setStatusText(m_mediaPlayer->errorDescription());
}

void PlaybackMonitor::onRealPlayStateChange(RealAudioComponent::PlayState newState)
{
    if (newState == RealAudioComponent::PlayState::Buffering)
        return;
    m_view.setInfoText(realStateText(static_cast<int>(newState))); // empty for an unknown state
    switch (newState) {
    case RealAudioComponent::PlayState::Playing:
        startTrayCycling(PlayingCycleInterval);
        break;
    case RealAudioComponent::PlayState::Reconnecting:
        showReconnecting();
        break;
    case RealAudioComponent::PlayState::Stopped:
        if (!m_stopping)
            streamEnded();
        break;
    default:
        break;
    }
}

void PlaybackMonitor::onRealShowStatus(const QString& statusText)
{
    if (!m_realAudio)
        return;
    const RealAudioComponent::PlayState state = m_realAudio->playState();
    switch (state) {
    case RealAudioComponent::PlayState::Buffering:
        return;
    case RealAudioComponent::PlayState::Stopped:
    case RealAudioComponent::PlayState::Paused:
        m_view.setInfoText(realStateText(static_cast<int>(state)));
        m_view.setTrayCycling(false);
        return;
    case RealAudioComponent::PlayState::Contacting:
        m_view.setInfoText(realStateText(static_cast<int>(state)));
        return;
    case RealAudioComponent::PlayState::Playing:
        m_view.setInfoText(realStateText(static_cast<int>(state)));
        startTrayCycling(PlayingCycleInterval);
        return;
    default:
        m_view.setInfoText(statusText);
        return;
    }
}

void PlaybackMonitor::onRealBuffering(int /*flags*/, int percentage)
{
    if (percentage > 0)
        m_view.setInfoText(StatusText::buffering(percentage));
    if (m_realAudio)
        m_view.setSpeedText(bitRateText(m_realAudio->bandwidth() / 1024.0));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

void PlaybackMonitor::onRealPositionChange(int positionMs, int /*lengthMs*/)
{
    if (!m_realAudio)
        return;
    setPositionLabel(positionText(positionMs / 1000.0, m_realAudio->length() / 1000.0));
    m_view.setSpeedText(bitRateText(m_realAudio->bandwidth() / 1000.0));
}

void PlaybackMonitor::onRealErrorMessage(int /*severity*/, int /*rmaCode*/, int /*userCode*/,
                                        const QString& /*userString*/, const QString& /*moreInfoUrl*/,
                                        const QString& errorString)
{
    backToIdle();
    m_view.setStatusText(errorString);
}

void PlaybackMonitor::onStreamTitleChange(const QString& title)
{
    // Only the status bar and the tray hint change: the state, the buttons
    // and the tray's animation go on as they were.
    m_view.setStreamTitle(title);
}
