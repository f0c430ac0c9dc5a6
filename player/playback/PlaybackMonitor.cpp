#include "player/playback/PlaybackMonitor.h"

#include "platform/LogCategories.h"
#include "platform/media/QtPlaybackTimer.h"
#include "player/playback/StatusTexts.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <cstddef>
#include <iterator>

namespace {

// Each engine state's text for each play type, in the order the engine
// declares its states; null: none. Windows Media tells the opening apart
// from the play, and its Idle is the media closed; RealAudio speaks of
// every step before the buffering as connecting. Neither speaks of the
// buffering: its progress does.
constexpr const char* StateTexts[][2] = {
    // RealAudio, Windows Media
    {QT_TRANSLATE_NOOP("StatusText", "已停止"), QT_TRANSLATE_NOOP("StatusText", "已关闭")},           // Idle
    {QT_TRANSLATE_NOOP("StatusText", "正在连接..."), QT_TRANSLATE_NOOP("StatusText", "正在定位...")}, // Locating
    {QT_TRANSLATE_NOOP("StatusText", "正在连接..."), QT_TRANSLATE_NOOP("StatusText", "正在连接...")}, // Connecting
    {QT_TRANSLATE_NOOP("StatusText", "正在连接..."), QT_TRANSLATE_NOOP("StatusText", "正在打开...")}, // Opening
    {nullptr, nullptr},                                                                               // Buffering
    {QT_TRANSLATE_NOOP("StatusText", "正在播放"), QT_TRANSLATE_NOOP("StatusText", "正在播放")},       // Playing
    {QT_TRANSLATE_NOOP("StatusText", "已停止"), QT_TRANSLATE_NOOP("StatusText", "已停止")},           // Stopped
    {QT_TRANSLATE_NOOP("StatusText", "已停止"), QT_TRANSLATE_NOOP("StatusText", "已停止")},           // Failed
    {QT_TRANSLATE_NOOP("StatusText", "正在重新连接..."), QT_TRANSLATE_NOOP("StatusText", "正在重新连接...")}, // Reconnecting
};
static_assert(std::size(StateTexts) == static_cast<std::size_t>(MediaEngine::State::Reconnecting) + 1);

constexpr PlayTypeStates RealAudioStates{0, false};
constexpr PlayTypeStates WindowsMediaStates{1, true};

} // namespace

QString PlayTypeStates::text(MediaEngine::State state) const
{
    const char* const source = StateTexts[static_cast<std::size_t>(state)][column];
    return source ? QCoreApplication::translate("StatusText", source) : QString();
}

const PlayTypeStates* playTypeStates(std::int32_t playType)
{
    switch (playType) {
    case 1:
        return &RealAudioStates;
    case 2:
        return &WindowsMediaStates;
    default:
        return nullptr;
    }
}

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

// The RealAudio play state of an engine state: every step before the
// buffering is one connecting, and a stream that is not open is stopped.
State realStateOf(State state)
{
    switch (state) {
    case State::Idle:
    case State::Failed:
        return State::Stopped;
    case State::Locating:
    case State::Opening:
        return State::Connecting;
    default:
        return state;
    }
}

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
    makeEngine();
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

void PlaybackMonitor::makeEngine()
{
    if (m_engineMade)
        return;
    m_engineMade = true;
    // A missing engine is reported only when a stream needs it; the log says why.
    try {
        m_engine = m_factory.createEngine();
    } catch (const std::exception& error) {
        qCWarning(playbackLog, "media engine unavailable: %s", error.what());
        return;
    }
    if (!m_engine)
        return;
    connect(m_engine.get(), &MediaEngine::stateChanged, this, &PlaybackMonitor::onEngineState);
    connect(m_engine.get(), &MediaEngine::bufferingProgress, this, &PlaybackMonitor::onRealBuffering);
    // Only the status bar and the tray hint change: the state, the buttons
    // and the tray's animation go on as they were.
    connect(m_engine.get(), &MediaEngine::streamTitleChanged, this,
            [this](const QString& title) { m_view.setStreamTitle(title); });
    connect(m_engine.get(), &MediaEngine::streamNameChanged, this,
            [this](const QString& name) { m_view.setStreamName(name); });
}

void PlaybackMonitor::freePlayers()
{
    // The window is going: the engine's last reports have nobody to tell.
    m_positionTimer->setEnabled(false);
    if (m_engine) {
        m_engine->disconnect(this);
        m_engine->close();
        m_engine.reset();
    }
}

void PlaybackMonitor::playStream(const StreamAddress& address, std::int32_t playType)
{
    m_view.setInfoText(StatusText::locating());
    startTrayCycling(ConnectingCycleInterval);
    makeEngine();
    const std::int32_t player = choosePlayer(address.text, playType);
    const PlayTypeStates* const states = playTypeStates(player);
    // Before the first stream, what stops is what the new one would stop.
    if (!m_states && states) {
        m_playType = player;
        m_states = states;
    }
    if (m_engine)
        stopPlayers();

    if (!states) {
        // A play format no player knows: nothing starts, so nothing may
        // look as if it were starting.
        m_view.setInfoText(QString());
        m_view.setTrayCycling(false);
        m_view.setPlayEnabled(true);
        return;
    }
    if (!m_engine) {
        missingPlayer(player == RealAudioPlayer ? StatusText::noRealPlayer() : StatusText::noWindowsMediaPlayer());
        return;
    }
    m_playType = player;
    m_states = states;
    // An empty text opens nothing; any other goes to the engine, which
    // reports what it cannot open.
    if (states->timersPoll) {
        if (address.text.isEmpty())
            closeMediaFile();
        else
            openMediaFile(address.url);
        m_stateTimer->setEnabled(true);
    } else if (!address.text.isEmpty()) {
        openWithProxy(player, address.url);
    }
    m_view.setStopEnabled(true);
}

void PlaybackMonitor::openWithProxy(std::int32_t playType, const QUrl& url)
{
    // Read at every open: the user may have changed the settings meanwhile.
    if (const PlayerFactory::ProxySource proxy = m_factory.proxySource(static_cast<PlayerCode>(playType)))
        m_engine->setProxy(proxy());
    m_engine->open(url);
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
    if (!m_engine)
        return;
    // What stops now was stopped by us: it did not end by itself.
    const QScopedValueRollback<bool> stopping(m_stopping, true);
    if (m_states && m_states->timersPoll) {
        // Close whatever is open or still opening: a connection in progress
        // would otherwise start playing after Stop.
        if (m_mediaPlay != State::Stopped || m_opening != State::Idle)
            closeMediaFile();
        m_stateTimer->setEnabled(false);
        // Its media is gone, so is its buffering.
        m_bufferingTimer->setEnabled(false);
        return;
    }
    m_engine->stop();
    setRealState(State::Stopped);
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

void PlaybackMonitor::onEngineState(State state)
{
    if (!m_states)
        return;
    if (m_states->timersPoll)
        onMediaEngineState(state);
    else
        onRealEngineState(state);
}

// Windows Media: the opening and the play from the engine's states,
// position and buffering polled by the two timers.

void PlaybackMonitor::closeMediaFile()
{
    m_mediaFailed = false;
    // Whatever was open closes first; its buffering simply ends with it.
    setMediaBuffering(false, false);
    m_engine->close();
    if (m_opening != State::Idle || m_mediaPlay == State::Playing) {
        setMediaPlay(State::Idle);
        setOpening(State::Idle);
    }
}

void PlaybackMonitor::openMediaFile(const QUrl& url)
{
    closeMediaFile();
    setOpening(State::Locating);
    openWithProxy(WindowsMediaPlayer, url);
}

void PlaybackMonitor::onMediaEngineState(State state)
{
    switch (state) {
    case State::Idle: // only through closeMediaFile, which reports it
        break;
    case State::Locating:
    case State::Connecting:
    case State::Opening:
        setOpening(state);
        break;
    case State::Buffering:
        setOpening(State::Buffering);
        setMediaBuffering(true, true);
        break;
    case State::Playing:
        setOpening(State::Buffering);
        setMediaBuffering(false, true);
        setMediaPlay(State::Playing);
        break;
    case State::Stopped: // the media stays open
        setMediaBuffering(false, true);
        setMediaPlay(State::Stopped);
        break;
    case State::Failed: {
        // Reported first; the media closes last.
        const MediaError error = m_engine->lastError();
        m_mediaFailed = true;
        m_view.setStatusText(error.kind == MediaError::Kind::NotFound ? StatusText::checkUrl() : error.text);
        setMediaBuffering(false, true);
        setMediaPlay(State::Stopped);
        setOpening(State::Idle);
        break;
    }
    case State::Reconnecting:
        // The dropped stream's buffering ends with it, unreported: what
        // shows now is the reconnection, not "playing".
        setMediaBuffering(false, false);
        setMediaPlay(State::Reconnecting);
        break;
    }
}

void PlaybackMonitor::setOpening(State state)
{
    if (state == m_opening)
        return;
    m_opening = state;
    // A media closed or open says nothing of its own: its play speaks.
    if (state != State::Idle)
        if (const QString text = m_states->text(state); !text.isEmpty())
            m_view.setInfoText(text);
    if (m_mediaFailed && state == State::Idle) {
        m_stateTimer->setEnabled(false);
        backToIdle();
        m_view.setInfoText(StatusText::stopped());
    }
}

void PlaybackMonitor::setMediaPlay(State state)
{
    if (state == m_mediaPlay)
        return;
    const State old = m_mediaPlay;
    m_mediaPlay = state;
    m_view.setInfoText(m_states->text(state));
    if (state == State::Reconnecting) {
        showReconnecting();
        return;
    }
    if (old == State::Reconnecting && state == State::Playing)
        startTrayCycling(PlayingCycleInterval); // no buffering end announces it
    const bool ended = state == State::Stopped || state == State::Idle;
    if (m_mediaFailed && ended) {
        m_stateTimer->setEnabled(false);
        backToIdle();
    } else if (state == State::Stopped && !m_stopping) {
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
    if (!m_engine)
        return;
    setPositionLabel(positionText(static_cast<double>(m_engine->positionMs()) / 1000.0,
                                  static_cast<double>(m_engine->durationMs()) / 1000.0));
    const int bandwidth = static_cast<int>(m_engine->bitRate());
    if (bandwidth > 0)
        m_view.setSpeedText(bitRateText(bandwidth / 1000.0));
}

void PlaybackMonitor::onBufferingTimer()
{
    if (!m_engine)
        return;
    m_view.setInfoText(StatusText::buffering(m_engine->bufferingPercent()));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

// RealAudio: one play state from the engine's, position and buffering as
// the engine reports them.

void PlaybackMonitor::onRealEngineState(State state)
{
    if (state == State::Failed) {
        backToIdle();
        m_view.setStatusText(m_engine->lastError().text);
    }
    setRealState(realStateOf(state));
}

void PlaybackMonitor::setRealState(State state)
{
    if (state == m_realState)
        return;
    m_realState = state;
    m_positionTimer->setEnabled(state == State::Playing);
    switch (state) {
    case State::Buffering:
        return; // shown by its progress reports alone
    case State::Playing:
        startTrayCycling(PlayingCycleInterval);
        break;
    case State::Reconnecting:
        showReconnecting();
        break;
    case State::Stopped:
        if (!m_stopping)
            streamEnded();
        m_view.setTrayCycling(false);
        break;
    default:
        break;
    }
    m_view.setInfoText(playTypeStates(RealAudioPlayer)->text(state));
}

void PlaybackMonitor::onRealBuffering(int percentage)
{
    // Windows Media polls its buffering.
    if (!m_states || m_states->timersPoll)
        return;
    // 100 % ends the buffering: the playing state that follows says so.
    if (percentage >= 100)
        return;
    if (percentage > 0)
        m_view.setInfoText(StatusText::buffering(percentage));
    m_view.setSpeedText(bitRateText(static_cast<int>(m_engine->bitRate()) / 1024.0));
    m_view.setTrayCycleInterval(ConnectingCycleInterval);
}

void PlaybackMonitor::onPositionTimer()
{
    if (!m_engine || m_realState != State::Playing)
        return;
    const int positionMs = static_cast<int>(m_engine->positionMs());
    const int lengthMs = static_cast<int>(m_engine->durationMs());
    setPositionLabel(positionText(positionMs / 1000.0, lengthMs / 1000.0));
    m_view.setSpeedText(bitRateText(static_cast<int>(m_engine->bitRate()) / 1000.0));
}
