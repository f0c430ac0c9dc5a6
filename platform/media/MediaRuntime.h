#pragma once
// GStreamer's process-wide set-up: done once, before the first engine.

class MediaRuntime {
public:
    // Sets the environment (MediaEnvironment), initialises GStreamer, ranks the MP3
    // and AAC decoders and drops FFmpeg's type finders. Safe to call any number of
    // times, from any thread.
    static void ensureInitialized();
    // True when the elements every stream's pipeline is built of are
    // installed (GStreamer's core and base plugins).
    static bool hasPlaybackElements();
};
