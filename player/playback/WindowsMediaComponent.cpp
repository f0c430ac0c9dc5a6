/*
 * Translates a media engine's states into open states, play states and buffering events for the
 * player. Commands go down through setFileName and stop, and engine signals come back through
 * onEngineState. Both paths change state through the same setters, which emit a signal only on a
 * real change, so a state reported twice is announced once.
 */
#include "WindowsMediaComponent.h"

#include "ErrorCodes.h"

WindowsMediaComponent::WindowsMediaComponent(std::unique_ptr<MediaEngine> engine, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{
    connect(m_engine.get(), &MediaEngine::stateChanged, this, &WindowsMediaComponent::onEngineState);
    connect(m_engine.get(), &MediaEngine::streamTitleChanged, this, &WindowsMediaComponent::streamTitleChanged);
}

WindowsMediaComponent::~WindowsMediaComponent()
{
    // The engine is destroyed after this body has run, so it is cut off first; a signal it sent
    // while closing would otherwise reach a half-destroyed component.
    m_engine->disconnect(this);
}

void WindowsMediaComponent::setFileName(const QString& url)
{
    m_hasError = false;
    m_errorCode = 0;
    m_errorDescription.clear();
    // Whatever was open closes first; its buffering simply ends with it.
    endBuffering(false);
    m_engine->close();
    // A component that has opened nothing yet is Stopped and Closed, so its first address reports
    // no closing. Media that was stopped while open still counts as Open and is reported closed.
    if (m_openState != OpenState::Closed || m_playState == PlayState::Playing || m_playState == PlayState::Paused) {
        setPlayState(PlayState::Closed);
        setOpenState(OpenState::Closed);
    }
    m_fileName = url;
    if (url.isEmpty())
        return;
    setOpenState(OpenState::Locating);
    // Asked before each open, so a changed proxy setting takes effect with the next address.
    if (m_proxySource)
        m_engine->setProxy(m_proxySource());
    m_engine->open(url);
}

void WindowsMediaComponent::stop()
{
    // Clearing the flag before the engine stops means a Stopped state arriving from it finds no
    // buffering to end, and bufferingChanged(false) is not sent.
    endBuffering(false);
    m_engine->stop();
    setPlayState(PlayState::Stopped);
    if (m_openState != OpenState::Open)
        setOpenState(OpenState::Closed); // the connection in progress is abandoned
}

double WindowsMediaComponent::currentPosition() const
{
    return static_cast<double>(m_engine->positionMs()) / 1000.0;
}

double WindowsMediaComponent::duration() const
{
    return static_cast<double>(m_engine->durationMs()) / 1000.0;
}

QString WindowsMediaComponent::streamTitle() const
{
    return m_engine->streamTitle();
}

int WindowsMediaComponent::bandwidth() const
{
    return static_cast<int>(m_engine->bitRate());
}

int WindowsMediaComponent::bufferingProgress() const
{
    return m_engine->bufferingPercent();
}

void WindowsMediaComponent::onEngineState(MediaEngine::State state)
{
    using State = MediaEngine::State;
    switch (state) {
    case State::Idle:
        break; // only through setFileName, which reports it
    case State::Locating:
        setOpenState(OpenState::Locating);
        break;
    case State::Connecting:
        setOpenState(OpenState::Connecting);
        break;
    case State::Opening:
        setOpenState(OpenState::Opening);
        break;
    case State::Buffering:
        setOpenState(OpenState::Open);
        // Repeated Buffering states, such as progress steps, emit the start just once until
        // endBuffering clears the flag.
        if (!m_buffering) {
            m_buffering = true;
            Q_EMIT bufferingChanged(true);
        }
        break;
    case State::Playing:
        setOpenState(OpenState::Open);
        endBuffering(true);
        setPlayState(PlayState::Playing);
        break;
    case State::Stopped:
        endBuffering(true);
        setPlayState(PlayState::Stopped);
        break;
    case State::Reconnecting:
        // The dropped stream's buffering ends with it, unreported: what
        // shows now is the reconnection, not "playing".
        endBuffering(false);
        setPlayState(PlayState::Reconnecting);
        break;
    case State::Failed: {
        // The error fields are filled before errorOccurred, so a slot can read them at once.
        // During that signal the play and open states still hold their values from before the
        // failure.
        const MediaError error = m_engine->lastError();
        m_hasError = true;
        m_errorCode = errorCodeOf(error.kind);
        m_errorDescription = error.text;
        Q_EMIT errorOccurred();
        endBuffering(true);
        setPlayState(PlayState::Stopped);
        setOpenState(OpenState::Closed);
        break;
    }
    }
}

void WindowsMediaComponent::setOpenState(OpenState state)
{
    if (state == m_openState)
        return;
    const OpenState old = m_openState;
    // Stored before the signal, so a slot that calls openState() already sees the new value.
    m_openState = state;
    Q_EMIT openStateChanged(old, state);
}

void WindowsMediaComponent::setPlayState(PlayState state)
{
    if (state == m_playState)
        return;
    const PlayState old = m_playState;
    m_playState = state;
    Q_EMIT playStateChanged(old, state);
}

void WindowsMediaComponent::endBuffering(bool report)
{
    if (!m_buffering)
        return;
    m_buffering = false;
    if (report)
        Q_EMIT bufferingChanged(false);
}
