#include "player/playback/PlaybackMonitor.h"

#include "platform/LogCategories.h"
#include "platform/media/QtPlaybackTimer.h"
#include "player/playback/StatusTexts.h"

#include <QScopedValueRollback>

#include <cstddef>
#include <iterator>

namespace {

constexpr QStringView RealNames = u".ram .rm .ra .pls";
constexpr QStringView WindowsMediaNames =
    u"asf asx .wm wmx wmp wma wax wmv wvx avi wav mpeg mpg mpe m1v mp2 mpv2 mp2v mpa mp3 m3u mid midi rmi ivf "
    u"aif aifc aiff .au snd cda";

bool contains(QStringView text, QStringView part)
{
    return text.contains(part, Qt::CaseSensitive);
}

using State = MediaEngine::State;

constexpr std::size_t indexOf(State state)
{
    return static_cast<std::size_t>(state);
}

// How the Windows Media vocabulary follows each engine state, in the order
// the engine declares them: the open state it enters, what becomes of its
// buffering, then the play state it enters (-1: unchanged). A failure is
// reported first and closes the media last.
enum class BufferingStep { None, Start, End, EndUnreported };
struct MediaStep {
    int openState;
    BufferingStep buffering;
    int playState;
};
constexpr MediaStep MediaSteps[] = {
    {-1, BufferingStep::None, -1},         // Idle: only through setMediaFile, which reports it
    {3, BufferingStep::None, -1},          // Locating
    {4, BufferingStep::None, -1},          // Connecting
    {5, BufferingStep::None, -1},          // Opening
    {6, BufferingStep::Start, -1},         // Buffering
    {6, BufferingStep::End, 2},            // Playing
    {-1, BufferingStep::End, 0},           // Stopped: the media stays open
    {-1, BufferingStep::End, 0},           // Failed
    // The dropped stream's buffering ends with it, unreported: what shows
    // now is the reconnection, not "playing".
    {-1, BufferingStep::EndUnreported, 11} // Reconnecting
};

// The RealAudio play state of each engine state, in the same order.
constexpr int RealSteps[] = {0, 1, 1, 1, 2, 3, 0, 0, 5};

static_assert(std::size(MediaSteps) == indexOf(State::Reconnecting) + 1);
static_assert(std::size(RealSteps) == indexOf(State::Reconnecting) + 1);

} // namespace

std::int32_t choosePlayer(QStringView url, std::int32_t playType)
{
    if (playType != 0)
        return playType;
    // The list texts are searched whole, blanks included: "ram" and ".ra"
    // both match the first list.
    const QStringView tail = url.size() < 3 ? url : url.right(3);
    if (contains(RealNames, tail))
        return RealAudioPlayer;
    if (contains(WindowsMediaNames, tail) || contains(url, u"mms:"))
        return WindowsMediaPlayer;
    if (contains(url, u"rtsp:") || contains(url, u"pnm:"))
        return RealAudioPlayer;
    const QStringView rest = url.mid(url.lastIndexOf(u'/') + 1);
    return contains(rest, u".") ? WindowsMediaPlayer : RealAudioPlayer;
}

PlaybackMonitor::PlaybackMonitor(PlaybackView& view, PlayerFactory& factory, std::unique_ptr<PlaybackTimer> stateTimer,
                                 std::unique_ptr<PlaybackTimer> bufferingTimer,
                                 std::unique_ptr<PlaybackTimer> positionTimer, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_factory(factory)
    , m_stateTimer(stateTimer ? std::move(stateTimer) : std::make_unique<QtPlaybackTimer>())
    , m_bufferingTimer(bufferingTimer ? std::move(bufferingTimer) : std::make_unique<QtPlaybackTimer>())
    , m_positionTimer(positionTimer ? std::move(positionTimer) : std::make_unique<QtPlaybackTimer>())
{
    m_stateTimer->setInterval(StateTimerInterval);
    m_stateTimer->setEnabled(false);
    m_stateTimer->setOnTimer([this] { onStateTimer(); });
    m_bufferingTimer->setInterval(BufferingTimerInterval);
    m_bufferingTimer->setEnabled(false);
    m_bufferingTimer->setOnTimer([this] { onBufferingTimer(); });
    m_positionTimer->setInterval(PositionInterval);
    m_positionTimer->setEnabled(false);
    m_positionTimer->setOnTimer([this] { onPositionTimer(); });
}

PlaybackMonitor::~PlaybackMonitor()
{
    m_stateTimer->setEnabled(false);
    m_bufferingTimer->setEnabled(false);
    m_positionTimer->setEnabled(false);
    freePlayers();
}

void PlaybackMonitor::createPlayers()
{
    clearLabels();
    makeEngines();
}

void PlaybackMonitor::createPlayersAtFirstStream()
{
    clearLabels();
}

void PlaybackMonitor::clearLabels()
{
    m_view.setSpeedText(QString());
    m_view.setInfoText(QString());
    m_view.setPositionText(QString());
}

void PlaybackMonitor::makeEngines()
{
    if (m_enginesMade)
        return;
    m_enginesMade = true;
    // Two separate guarded blocks: one missing engine never keeps the other
    // from being made. Either one is reported only when a stream needs it;
    // the log says why.
    try {
        m_realEngine.reset(createEngine(RealAudioPlayer));
        if (m_realEngine) {
            connect(m_realEngine.get(), &MediaEngine::stateChanged, this, &PlaybackMonitor::onRealEngineState);
            connect(m_realEngine.get(), &MediaEngine::bufferingProgress, this, &PlaybackMonitor::onRealBuffering);
        }
    } catch (const std::exception& error) {
        qCWarning(playbackLog, "RealAudio player unavailable: %s", error.what());
    }
    try {
        m_mediaEngine.reset(createEngine(WindowsMediaPlayer));
        if (m_mediaEngine)
            connect(m_mediaEngine.get(), &MediaEngine::stateChanged, this, &PlaybackMonitor::onMediaEngineState);
    } catch (const std::exception& error) {
        qCWarning(playbackLog, "Windows Media player unavailable: %s", error.what());
    }
}

MediaEngine* PlaybackMonitor::createEngine(PlayerCode player)
{
    std::unique_ptr<MediaEngine> engine = m_factory.createEngine(player);
    if (engine) {
        // Only the status bar and the tray hint change: the state, the
        // buttons and the tray's animation go on as they were.
        connect(engine.get(), &MediaEngine::streamTitleChanged, this,
                [this](const QString& title) { m_view.setStreamTitle(title); });
    }
    return engine.release();
}

void PlaybackMonitor::freePlayers()
{
    // The window is going: the engines' last reports have nobody to tell.
    m_positionTimer->setEnabled(false);
    if (m_realEngine) {
        m_realEngine->disconnect(this);
        m_realEngine.reset();
    }
    if (m_mediaEngine) {
        m_mediaEngine->disconnect(this);
        m_mediaEngine->close();
        m_mediaEngine.reset();
    }
}

bool PlaybackMonitor::hasPlayer(PlayerCode player) const
{
    return player == RealAudioPlayer ? m_realEngine != nullptr : m_mediaEngine != nullptr;
}

void PlaybackMonitor::playStream(const QString& url, std::int32_t playType)
{
    m_view.setInfoText(StatusText::locating());
    startTrayCycling(ConnectingCycleInterval);
    makeEngines();
    stopPlayers();

    switch (choosePlayer(url, playType)) {
    case RealAudioPlayer:
        if (!m_realEngine) {
            missingPlayer(StatusText::noRealPlayer());
            return;
        }
        if (!url.isEmpty())
            openOn(RealAudioPlayer, *m_realEngine, url);
        break;
    case WindowsMediaPlayer:
        if (!m_mediaEngine) {
            missingPlayer(StatusText::noWindowsMediaPlayer());
            return;
        }
        setMediaFile(url);
        m_stateTimer->setEnabled(true);
        break;
    default:
        // A play format no player knows: nothing starts, so nothing may
        // look as if it were starting.
        m_view.setInfoText(QString());
        m_view.setTrayCycling(false);
        m_view.setPlayEnabled(true);
        return;
    }
    m_view.setStopEnabled(true);
}

void PlaybackMonitor::openOn(PlayerCode player, MediaEngine& engine, const QString& url)
{
    // Read at every open: the user may have changed the settings meanwhile.
    if (const PlayerFactory::ProxySource proxy = m_factory.proxySource(player))
        engine.setProxy(proxy());
    engine.open(url);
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
    if (m_realEngine) {
        m_realEngine->stop();
        setRealState(RealStopped);
    }
    if (m_mediaEngine) {
        // Close whatever is open or still opening: a connection in progress
        // would otherwise start playing after Stop.
        if (m_mediaPlayState != MediaStopped || m_openState != OpenClosed)
            setMediaFile(QString());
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
    // The state text already says "reconnecting".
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

// Windows Media: open and play states from the engine's, position and
// buffering polled by the two timers.

void PlaybackMonitor::setMediaFile(const QString& url)
{
    m_mediaFailed = false;
    // Whatever was open closes first; its buffering simply ends with it.
    setMediaBuffering(false, false);
    m_mediaEngine->close();
    if (m_openState != OpenClosed || m_mediaPlayState == MediaPlaying || m_mediaPlayState == MediaPaused) {
        setMediaPlayState(MediaClosed);
        setOpenState(OpenClosed);
    }
    if (url.isEmpty())
        return;
    setOpenState(OpenLocating);
    openOn(WindowsMediaPlayer, *m_mediaEngine, url);
}

void PlaybackMonitor::onMediaEngineState(MediaEngine::State state)
{
    if (state == State::Failed) {
        const MediaError error = m_mediaEngine->lastError();
        m_mediaFailed = true;
        m_view.setStatusText(error.kind == MediaError::Kind::NotFound ? StatusText::checkUrl() : error.text);
    }
    const MediaStep& step = MediaSteps[indexOf(state)];
    if (step.openState >= 0)
        setOpenState(static_cast<OpenState>(step.openState));
    if (step.buffering == BufferingStep::Start)
        setMediaBuffering(true, true);
    else if (step.buffering != BufferingStep::None)
        setMediaBuffering(false, step.buffering == BufferingStep::End);
    if (step.playState >= 0)
        setMediaPlayState(static_cast<MediaPlayState>(step.playState));
    if (state == State::Failed)
        setOpenState(OpenClosed);
}

void PlaybackMonitor::setOpenState(OpenState state)
{
    if (state == m_openState)
        return;
    m_openState = state;
    if (const QString text = openStateText(state); !text.isEmpty())
        m_view.setInfoText(text);
    if (m_mediaFailed && state == OpenClosed) {
        m_stateTimer->setEnabled(false);
        backToIdle();
        m_view.setInfoText(StatusText::stopped());
    }
}

void PlaybackMonitor::setMediaPlayState(MediaPlayState state)
{
    if (state == m_mediaPlayState)
        return;
    const MediaPlayState old = m_mediaPlayState;
    m_mediaPlayState = state;
    if (const QString text = playStateText(state); !text.isEmpty())
        m_view.setInfoText(text);
    if (state == MediaReconnecting) {
        showReconnecting();
        return;
    }
    if (old == MediaReconnecting && state == MediaPlaying)
        startTrayCycling(PlayingCycleInterval); // no buffering end announces it
    const bool ended = state == MediaStopped || state == MediaPaused || state == MediaClosed;
    if (m_mediaFailed && ended) {
        m_stateTimer->setEnabled(false);
        backToIdle();
    } else if (state == MediaStopped && !m_stopping) {
        streamEnded();
    }
}

void PlaybackMonitor::setMediaBuffering(bool start, bool report)
{
    if (start == m_mediaBuffering)
        return;
    m_mediaBuffering = start;
    if (!report)
        return;
    if (start) {
        m_bufferingTimer->setEnabled(true);
        return;
    }
    m_bufferingTimer->setEnabled(false);
    if (m_mediaFailed)
        return;
    m_view.setInfoText(StatusText::playing());
    startTrayCycling(PlayingCycleInterval);
}

void PlaybackMonitor::onStateTimer()
{
    if (!m_mediaEngine)
        return;
    setPositionLabel(positionText(static_cast<double>(m_mediaEngine->positionMs()) / 1000.0,
                                  static_cast<double>(m_mediaEngine->durationMs()) / 1000.0));
    const int bandwidth = static_cast<int>(m_mediaEngine->bitRate());
    if (bandwidth > 0)
        m_view.setSpeedText(bitRateText(bandwidth / 1000.0));
}

void PlaybackMonitor::onBufferingTimer()
{
    if (!m_mediaEngine)
        return;
    m_view.setInfoText(StatusText::buffering(m_mediaEngine->bufferingPercent()));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

// RealAudio: one play state from the engine's, position and buffering as
// the engine reports them.

void PlaybackMonitor::onRealEngineState(MediaEngine::State state)
{
    if (state == State::Failed) {
        backToIdle();
        m_view.setStatusText(m_realEngine->lastError().text);
    }
    setRealState(static_cast<RealState>(RealSteps[indexOf(state)]));
}

void PlaybackMonitor::setRealState(RealState state)
{
    if (state == m_realState)
        return;
    m_realState = state;
    m_positionTimer->setEnabled(state == RealPlaying);
    // Buffering is shown by its progress reports alone.
    if (state == RealBuffering)
        return;
    switch (state) {
    case RealPlaying:
        startTrayCycling(PlayingCycleInterval);
        break;
    case RealReconnecting:
        showReconnecting();
        break;
    case RealStopped:
        if (!m_stopping)
            streamEnded();
        m_view.setTrayCycling(false);
        break;
    case RealPaused:
        m_view.setTrayCycling(false);
        break;
    default:
        break;
    }
    m_view.setInfoText(realStateText(state));
}

void PlaybackMonitor::onRealBuffering(int percentage)
{
    // 100 % ends the buffering: the playing state that follows says so.
    if (percentage >= 100)
        return;
    if (percentage > 0)
        m_view.setInfoText(StatusText::buffering(percentage));
    if (m_realEngine)
        m_view.setSpeedText(bitRateText(static_cast<int>(m_realEngine->bitRate()) / 1024.0));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

void PlaybackMonitor::onPositionTimer()
{
    if (!m_realEngine || m_realState != RealPlaying)
        return;
    const int positionMs = static_cast<int>(m_realEngine->positionMs());
    const int lengthMs = static_cast<int>(m_realEngine->durationMs());
    setPositionLabel(positionText(positionMs / 1000.0, lengthMs / 1000.0));
    m_view.setSpeedText(bitRateText(static_cast<int>(m_realEngine->bitRate()) / 1000.0));
}
