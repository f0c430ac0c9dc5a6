#include "WindowsMediaComponent.h"

#include "ErrorCodes.h"

WindowsMediaComponent::WindowsMediaComponent(std::unique_ptr<MediaEngine> engine, QObject* parent)
    : QObject(parent)
    , m_engine(std::move(engine))
{
    connect(m_engine.get(), &MediaEngine::stateChanged, this, &WindowsMediaComponent::onEngineState);
}

WindowsMediaComponent::~WindowsMediaComponent()
{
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
    if (m_openState != OpenClosed || m_playState == PlayPlaying || m_playState == PlayPaused) {
        setPlayState(PlayClosed);
        setOpenState(OpenClosed);
    }
    m_fileName = url;
    if (url.isEmpty())
        return;
    setOpenState(OpenLocating);
    m_engine->open(url);
}

void WindowsMediaComponent::stop()
{
    endBuffering(false);
    m_engine->stop();
    setPlayState(PlayStopped);
    if (m_openState != OpenOpen)
        setOpenState(OpenClosed); // the connection in progress is abandoned
}

double WindowsMediaComponent::currentPosition() const
{
    return static_cast<double>(m_engine->positionMs()) / 1000.0;
}

double WindowsMediaComponent::duration() const
{
    return static_cast<double>(m_engine->durationMs()) / 1000.0;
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
        break; // only through SetFileName, which reports it
    case State::Locating:
        setOpenState(OpenLocating);
        break;
    case State::Connecting:
        setOpenState(OpenConnecting);
        break;
    case State::Opening:
        setOpenState(OpenOpening);
        break;
    case State::Buffering:
        setOpenState(OpenOpen);
        if (!m_buffering) {
            m_buffering = true;
            Q_EMIT onBuffering(true);
        }
        break;
    case State::Playing:
        setOpenState(OpenOpen);
        endBuffering(true);
        setPlayState(PlayPlaying);
        break;
    case State::Stopped:
        endBuffering(true);
        setPlayState(PlayStopped);
        break;
    case State::Failed: {
        const MediaError error = m_engine->lastError();
        m_hasError = true;
        m_errorCode = errorCodeOf(error.kind);
        m_errorDescription = error.text;
        Q_EMIT onError();
        endBuffering(true);
        setPlayState(PlayStopped);
        setOpenState(OpenClosed);
        break;
    }
    }
}

void WindowsMediaComponent::setOpenState(int state)
{
    if (state == m_openState)
        return;
    const int old = m_openState;
    m_openState = state;
    Q_EMIT onOpenStateChange(old, state);
}

void WindowsMediaComponent::setPlayState(int state)
{
    if (state == m_playState)
        return;
    const int old = m_playState;
    m_playState = state;
    Q_EMIT onPlayStateChange(old, state);
}

void WindowsMediaComponent::endBuffering(bool report)
{
    if (!m_buffering)
        return;
    m_buffering = false;
    if (report)
        Q_EMIT onBuffering(false);
}
