#pragma once
// Play and Stop in quick succession on one engine, as media keys and double
// clicks give them: the pairs stop the stream at every point of its opening
// in turn (at once, after a few turns of the event loop, once the server
// answered, once it plays), so that each part of a pipeline is torn down
// while its threads are busy.

#include "platform/media/MediaEngine.h"

#include <QString>

struct PlayStopRun {
    int pairs = 0;
    int played = 0;      // pairs that reached Playing before their Stop
    int notStopped = 0;  // pairs whose Stop left another state than Stopped
    int failed = 0;      // pairs whose stream failed before their Stop

    // Runs pairs Play/Stop pairs of url on engine, then lets the event
    // loop run once more so that everything queued by the last one is done.
    static PlayStopRun run(MediaEngine& engine, const QString& url, int pairs);
};
