#pragma once
// GStreamer's error domains and codes, and what the HTTP source saw, turned
// into our error values.

#include "platform/media/MediaError.h"

#include <gst/gst.h>

// What the engine knows about the HTTP exchange when an error arrives.
enum class HttpOutcome {
    NotHttp,    // no HTTP answer reported (another kind of source)
    NoResponse, // the HTTP source got no answer at all
    Answered    // the server answered; the status is given
};

// error is a GST_MESSAGE_ERROR; fromSource tells whether the source element
// posted it.
MediaError translateGstError(GstMessage* error, bool fromSource, HttpOutcome http, int httpStatus);
