#pragma once
// GStreamer's HTTP library (libsoup 3.2) crashes, reading through a null
// pointer, when the stream of a response is let go after its request was
// finished without it: closing the stream asks the request's connection to
// skip the rest of the body, and a finished request has no connection any
// more. The HLS demuxer's own HTTP sources, stopped mid-segment, leave such
// streams behind on the HTTP source's session thread (1 000 Play + Stop
// pairs on an HLS station: 3 crashes in 3 runs).
//
// The guard marks every request the library finishes and makes a response
// stream whose request is finished close as already done: there is nothing
// left to read on a connection that is gone, and the body's own stream
// never closes the connection under it.

class FinishedRequestStreamGuard {
public:
    // Once per process, after the HTTP source's plugin is loaded (it loads
    // the library); later calls do nothing. Without libsoup 3 it does
    // nothing.
    static void install();
};
