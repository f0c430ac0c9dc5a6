#pragma once
// A media engine that brings a dropped stream back by itself. When a network
// stream that was playing fails, or an endless one comes to an end or loses
// its connection, it opens the address again at once and then after 1, 2, 4,
// 8, 15, 15, … s, reporting Reconnecting
// meanwhile, until audio is back or two minutes have passed since the drop;
// then it reports how the last attempt ended. A stream that never played, a
// local file and a stream with a length that ends are passed on as the inner
// engine reports them. stop(), close() and another open() cancel at once.

#include "platform/media/MediaEngine.h"
#include "platform/media/PlaybackTimer.h"

#include <functional>
#include <memory>

class ReconnectingMediaEngine final : public MediaEngine {
    Q_OBJECT
public:
    static constexpr qint64 GiveUpAfterMs = 120000;
    // The wait before attempt n (1, 2, …) after a drop.
    static int waitBeforeAttempt(int attempt);

    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    // Null timer: a timer of the event loop; empty clock: the steady clock.
    explicit ReconnectingMediaEngine(std::unique_ptr<MediaEngine> inner, std::unique_ptr<PlaybackTimer> timer = nullptr,
                                     Clock clock = {}, QObject* parent = nullptr);
    ~ReconnectingMediaEngine() override;

    void open(const QUrl& url) override;
    void setProxy(const MediaProxy& proxy) override { m_inner->setProxy(proxy); }
    void stop() override;
    void close() override;

    State currentState() const override { return m_state; }
    QString url() const override { return m_inner->url(); }
    int bufferingPercent() const override { return m_inner->bufferingPercent(); }
    qint64 bitRate() const override { return m_inner->bitRate(); }
    qint64 positionMs() const override { return m_inner->positionMs(); }
    qint64 durationMs() const override { return m_inner->durationMs(); }
    MediaError lastError() const override;
    QString streamTitle() const override { return m_inner->streamTitle(); }
    QString streamName() const override { return m_inner->streamName(); }

    // Attempts made since the last drop.
    int attempts() const { return m_attempts; }

private:
    void onInnerState(State state);
    void onSourceEnded();
    void beginReconnecting(); // a drop: the clock of the two minutes starts
    bool isDrop(State state) const;
    void cancel();
    void scheduleAttempt();
    void attempt();
    void setState(State state);

    std::unique_ptr<MediaEngine> m_inner;
    std::unique_ptr<PlaybackTimer> m_timer;
    Clock m_clock;
    State m_state = State::Idle;
    QUrl m_url;
    bool m_played = false;  // the stream opened last has played
    bool m_endless = false; // it had no length while it played
    bool m_reconnecting = false;
    int m_attempts = 0;
    qint64 m_droppedAt = 0;
};
