#pragma once
// GStreamer's process-wide set-up: done once, before the first engine.

class MediaRuntime {
public:
    // Sets the ICY tag code page, initialises GStreamer and ranks the MP3
    // decoders. Safe to call any number of times, from any thread.
    static void ensureInitialized();
    // The part of the set-up that changes the process environment, for a
    // caller that initialises on another thread (MediaRuntimeWarmUp).
    static void setEnvironment();
    // True when the playbin element is installed.
    static bool hasPlaybin();
};
