#pragma once
// A media engine that tests drive state by state.

#include "platform/media/MediaEngine.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <utility>

class FakeMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    using MediaEngine::MediaEngine;

    // What the component asked for, in order: "open <url>", "stop", "close".
    QStringList calls;
    // The play type of the stream opened last (0: none yet), and the calls
    // made while it was: those of one play type (callsOf) and those made
    // before the first stream, which belong to both.
    std::int32_t playType = 0;
    QStringList callsOf(std::int32_t type) const;
    void clearCalls()
    {
        calls.clear();
        m_typedCalls.clear();
    }
    // The last proxy the component set, and how many times it set one.
    MediaProxy proxy;
    int proxySettings = 0;

    void open(const QUrl& url) override;
    void stop() override;
    void close() override;
    void setProxy(const MediaProxy& newProxy) override
    {
        proxy = newProxy;
        ++proxySettings;
    }

    State currentState() const override { return m_state; }
    QString url() const override { return m_url; }
    int bufferingPercent() const override { return m_percent; }
    qint64 bitRate() const override { return m_bitRate; }
    qint64 positionMs() const override { return m_position; }
    qint64 durationMs() const override { return m_duration; }
    MediaError lastError() const override { return m_error; }
    QString streamTitle() const override { return m_title; }
    QString streamName() const override { return m_name; }

    // Test controls: each reports as the real engine would.
    void enter(State state);
    void buffer(int percent); // Buffering state and a progress report
    void fail(MediaError::Kind kind, const QString& text = QString());
    void setBitRate(qint64 bitsPerSecond) { m_bitRate = bitsPerSecond; }
    void setPosition(qint64 ms) { m_position = ms; }
    void setDuration(qint64 ms) { m_duration = ms; }
    // The connection ended while the output plays on (sourceEnded).
    void endSource() { Q_EMIT sourceEnded(); }
    // A new title (empty: none); open, stop, close and fail clear it.
    void announceTitle(const QString& title);
    // A new name of the stream (its list's title or its server's name).
    void announceName(const QString& name)
    {
        m_name = name;
        Q_EMIT streamNameChanged(name);
    }

private:
    void record(const QString& call);

    QList<std::pair<std::int32_t, QString>> m_typedCalls;
    State m_state = State::Idle;
    QString m_url;
    int m_percent = 0;
    qint64 m_bitRate = 0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    MediaError m_error;
    QString m_title;
    QString m_name;
};
