#pragma once
// What turns an address into raw audio inside a pipeline.
//
// An HTTP stream is read by the HTTP source and typed by its first bytes;
// MP3, the commonest radio stream, with or without ICY titles between its
// frames, then gets its parser and decoder directly, and any other type
// GStreamer's automatic decoders. Other addresses go to GStreamer's
// automatic source and decoders whole. Either way the network buffer is a
// queue2 that reports buffering, and only audio leaves.
//
// The automatic decoders find MP3 too, but trying the decoders and keeping
// their books costs milliseconds before the first sound, every time.

#include "platform/media/GstHandles.h"

#include <QString>

class StreamDecoding {
public:
    // Adds to pipeline what reads uri and decodes it, and links the first
    // raw audio it gives to output (an unlinked sink pad in the pipeline).
    // Returns the element added for the address (not owned), or null when
    // GStreamer lacks one of the elements needed at once.
    static GstElement* add(GstBin* pipeline, const QString& uri, GstPad* output);

    // True when object is the element that reads the address: the HTTP
    // source, or the one the automatic source made.
    static bool isSource(GstElement* added, GstObject* object);
};
