#pragma once
// GStreamer's HTTP library (libsoup 3.2) crashes, reading through a null
// pointer, when a request is cancelled just as its answer is handed over:
// it refuses the answer and finishes the request, and then lets go of the
// response stream it had already made, whose close asks the finished
// request's connection, gone by then, to skip the rest of the body. The
// HTTP source's Stop cancels its request at any moment, on the session's
// thread's heels; the HLS demuxer stops its own HTTP sources at every
// segment (1 000 Play + Stop pairs on an HLS station: 3 crashes in 3 runs).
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
