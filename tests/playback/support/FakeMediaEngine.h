#pragma once
// A media engine that tests drive state by state.

#include "MediaEngine.h"

#include <QStringList>

class FakeMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    using MediaEngine::MediaEngine;

    // What the component asked for, in order: "open <url>", "stop", "close".
    QStringList calls;

    void Open(const QString& url) override;
    void Stop() override;
    void Close() override;

    State CurrentState() const override { return FState; }
    QString Url() const override { return FUrl; }
    int BufferingPercent() const override { return FPercent; }
    qint64 BitRate() const override { return FBitRate; }
    qint64 PositionMs() const override { return FPosition; }
    qint64 DurationMs() const override { return FDuration; }
    MediaError LastError() const override { return FError; }

    // Test controls: each reports as the real engine would.
    void Enter(State state);
    void Buffer(int percent); // Buffering state and a progress report
    void Fail(MediaError::Kind kind, const QString& text = QString());
    void SetBitRate(qint64 bitsPerSecond) { FBitRate = bitsPerSecond; }
    void SetPosition(qint64 ms) { FPosition = ms; }
    void SetDuration(qint64 ms) { FDuration = ms; }

private:
    State FState = State::Idle;
    QString FUrl;
    int FPercent = 0;
    qint64 FBitRate = 0;
    qint64 FPosition = 0;
    qint64 FDuration = 0;
    MediaError FError;
};
