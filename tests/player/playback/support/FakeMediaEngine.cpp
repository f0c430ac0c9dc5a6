/*
 * Acts as a media engine that logs the calls made to it and reports states on demand. Opening,
 * stopping and closing log first, then clear the title, then change state; repeated states and
 * titles emit nothing.
 */
#include "tests/player/playback/support/FakeMediaEngine.h"

void FakeMediaEngine::open(const QUrl& url)
{
    // A local file by its path, as it was named.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
    record(QStringLiteral("open ") + address);
    announceTitle(QString());
    // The address and the error are updated before enter emits, so a directly connected slot
    // already reads the new stream's values.
    m_url = address;
    m_error = {};
    enter(State::Connecting);
}

void FakeMediaEngine::stop()
{
    record(QStringLiteral("stop"));
    announceTitle(QString());
    // A stop after a failure leaves the state at Failed.
    if (m_state != State::Idle && m_state != State::Failed)
        enter(State::Stopped);
}

void FakeMediaEngine::close()
{
    record(QStringLiteral("close"));
    announceTitle(QString());
    m_url.clear();
    enter(State::Idle);
}

void FakeMediaEngine::enter(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void FakeMediaEngine::buffer(int percent)
{
    m_percent = percent;
    if (percent < 100)
        enter(State::Buffering);
    Q_EMIT bufferingProgress(percent);
}

void FakeMediaEngine::fail(MediaError::Kind kind, const QString& text)
{
    announceTitle(QString());
    m_error = MediaError::of(kind, text);
    enter(State::Failed);
}

void FakeMediaEngine::announceTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT streamTitleChanged(title);
}

void FakeMediaEngine::record(const QString& call)
{
    // The call is tagged with the current playType, so that must be set before open for the open
    // to count under its own stream.
    calls << call;
    m_typedCalls.append({playType, call});
}

QStringList FakeMediaEngine::callsOf(std::int32_t type) const
{
    QStringList of;
    for (const auto& [callType, call] : m_typedCalls)
        if (callType == type || callType == 0)
            of << call;
    return of;
}
