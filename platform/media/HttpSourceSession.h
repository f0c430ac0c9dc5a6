#pragma once
// The HTTP source's session (its libsoup session and the thread that runs
// it), kept by one engine for its whole life and given to the HTTP source of
// every pipeline the engine makes. Without it each pipeline's source makes a
// session of its own and the last pipeline object to go ends its thread, at a
// moment no owner chooses, while the thread may still be closing the stream it
// read; with it the thread starts once, outlives every pipeline, and ends
// when the engine goes, on the engine's thread.
//
// Called from the pipelines' bus, on GStreamer's threads: thread-safe.

#include "platform/media/GstHandles.h"

#include <mutex>

class HttpSourceSession {
public:
    HttpSourceSession() = default;
    HttpSourceSession(const HttpSourceSession&) = delete;
    HttpSourceSession& operator=(const HttpSourceSession&) = delete;

    // For a bus message about the session: a source asking for one is given
    // the kept one, a source announcing the one it made has it kept (the
    // first only). True when the message was one of these.
    bool handle(GstMessage* message);
    // The kept session object (a new reference), null before the first
    // source made one: for a caller that follows its life.
    GObjectPtr<GObject> session() const;

private:
    GstContextPtr keptOrNull() const;

    mutable std::mutex m_lock;
    GstContextPtr m_context;
};
