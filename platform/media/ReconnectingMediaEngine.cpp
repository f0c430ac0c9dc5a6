#include "platform/media/ReconnectingMediaEngine.h"

#include "platform/media/QtPlaybackTimer.h"

#include <QUrl>

#include <chrono>

namespace {

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Only what comes over a network can come back; a file that fails stays failed.
bool isNetworkAddress(const QUrl& url)
{
    return url.isValid() && !url.scheme().isEmpty() && !url.isLocalFile();
}

} // namespace

int ReconnectingMediaEngine::waitBeforeAttempt(int attempt)
{
    static constexpr int Waits[] = {0, 1000, 2000, 4000, 8000};
    return attempt >= 1 && attempt <= 5 ? Waits[attempt - 1] : 15000;
}

ReconnectingMediaEngine::ReconnectingMediaEngine(std::unique_ptr<MediaEngine> inner, std::unique_ptr<PlaybackTimer> timer,
                                                 Clock clock, QObject* parent)
    : MediaEngine(parent)
    , m_inner(std::move(inner))
    , m_timer(timer ? std::move(timer) : std::make_unique<QtPlaybackTimer>())
    , m_clock(clock ? std::move(clock) : Clock(steadyMs))
{
    m_timer->setEnabled(false);
    m_timer->setOnTimer([this] { attempt(); });
    connect(m_inner.get(), &MediaEngine::stateChanged, this, &ReconnectingMediaEngine::onInnerState);
    connect(m_inner.get(), &MediaEngine::bufferingProgress, this, [this](int percent) {
        if (!m_reconnecting) // an attempt's buffering is part of "reconnecting"
            Q_EMIT bufferingProgress(percent);
    });
    connect(m_inner.get(), &MediaEngine::streamTitleChanged, this, &MediaEngine::streamTitleChanged);
    connect(m_inner.get(), &MediaEngine::streamNameChanged, this, &MediaEngine::streamNameChanged);
    connect(m_inner.get(), &MediaEngine::sourceEnded, this, &ReconnectingMediaEngine::onSourceEnded);
}

ReconnectingMediaEngine::~ReconnectingMediaEngine()
{
    m_timer->setEnabled(false);
    // Members declared after m_inner are destroyed before it, so a state it reported while going
    // would reach onInnerState with those already gone.
    m_inner->disconnect(this);
}

void ReconnectingMediaEngine::open(const QUrl& url)
{
    cancel();
    m_url = url;
    m_inner->open(url);
}

void ReconnectingMediaEngine::stop()
{
    const bool wasReconnecting = m_reconnecting;
    cancel();
    m_inner->stop();
    // Between attempts the inner engine has nothing to stop and says nothing.
    if (wasReconnecting)
        setState(State::Stopped);
}

void ReconnectingMediaEngine::close()
{
    cancel();
    m_url.clear();
    m_inner->close();
    setState(State::Idle);
}

MediaError ReconnectingMediaEngine::lastError() const
{
    // While reconnecting, the error of a single failed attempt stays hidden.
    return m_state == State::Failed ? m_inner->lastError() : MediaError{};
}

void ReconnectingMediaEngine::cancel()
{
    m_timer->setEnabled(false);
    m_reconnecting = false;
    m_played = false;
    m_attempts = 0;
}

void ReconnectingMediaEngine::onInnerState(State state)
{
    if (state == State::Playing) {
        m_played = true;
        m_endless = m_inner->durationMs() <= 0;
        m_reconnecting = false;
        m_attempts = 0;
        setState(state);
        return;
    }
    if (m_reconnecting) {
        // An attempt: its steps stay "reconnecting"; its end calls the next.
        if (state == State::Stopped || state == State::Failed)
            scheduleAttempt();
        return;
    }
    if (isDrop(state)) {
        beginReconnecting();
        scheduleAttempt();
        return;
    }
    setState(state);
}

void ReconnectingMediaEngine::onSourceEnded()
{
    // Seen as the connection ended, while the output still plays what was
    // buffered: the first attempt goes out at once and may take over
    // before the listener hears a gap.
    if (m_reconnecting || !m_played || !isNetworkAddress(m_url))
        return;
    beginReconnecting();
    attempt();
}

void ReconnectingMediaEngine::beginReconnecting()
{
    m_reconnecting = true;
    m_droppedAt = m_clock();
    setState(State::Reconnecting);
}

bool ReconnectingMediaEngine::isDrop(State state) const
{
    if (!m_played || !isNetworkAddress(m_url))
        return false;
    return state == State::Failed || (state == State::Stopped && m_endless);
}

void ReconnectingMediaEngine::scheduleAttempt()
{
    const int wait = waitBeforeAttempt(m_attempts + 1);
    // Time spent inside attempts counts too. If each fails at once, the eleventh still runs
    // (105000 + 15000 is not above 120000), and the next check gives up.
    if (m_clock() - m_droppedAt + wait > GiveUpAfterMs) {
        // How the last attempt ended is how the stream ends.
        const State end = m_inner->currentState() == State::Failed ? State::Failed : State::Stopped;
        // Before the report, so that a listener opening another address from the signal does not
        // have its fresh state cleared.
        cancel();
        setState(end);
        return;
    }
    m_timer->setInterval(wait);
    m_timer->setEnabled(true);
}

void ReconnectingMediaEngine::attempt()
{
    m_timer->setEnabled(false);
    ++m_attempts;
    m_inner->reopen();
}

void ReconnectingMediaEngine::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
