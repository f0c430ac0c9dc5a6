#pragma once
// Starts GStreamer's process-wide set-up on a thread of its own while the
// caller goes on, and waits for it when it goes. The first engine
// made meanwhile waits for the same set-up (MediaRuntime::ensureInitialized),
// so nothing plays before it is done.

#include <thread>

class MediaRuntimeWarmUp {
public:
    MediaRuntimeWarmUp();
    ~MediaRuntimeWarmUp();
    MediaRuntimeWarmUp(const MediaRuntimeWarmUp&) = delete;
    MediaRuntimeWarmUp& operator=(const MediaRuntimeWarmUp&) = delete;

private:
    std::thread m_thread;
};
