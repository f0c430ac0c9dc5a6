#pragma once
// Sends one feedback request: a single GET, directly to the server (no proxy,
// no redirect), that must be over within the time-out, however slowly the
// server answers. Only the exact reply "ok" is acceptance.

#include "platform/http/HttpGet.h"

#include <QByteArray>

#include <chrono>
#include <functional>

class QObject;

class FeedbackSender {
public:
    enum class Outcome {
        Accepted, // the server replied "ok"
        Refused,  // a 2xx reply with any other body
        Failed,   // no connection, a status outside 2xx, or the time-out
    };

    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    // get: how the request goes out (getOnce, or the network module's).
    explicit FeedbackSender(HttpGet get, std::chrono::milliseconds timeout = DefaultTimeout)
        : m_get(std::move(get)), m_timeout(timeout)
    {
    }

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Starts the request and returns at once; done runs once, later, from
    // the event loop, with the outcome, unless context is gone by then.
    // encodedUrl is taken as it is, its percent-encoding untouched.
    void send(const QByteArray& encodedUrl, QObject* context, std::function<void(Outcome)> done) const;

private:
    HttpGet m_get;
    std::chrono::milliseconds m_timeout;
};
