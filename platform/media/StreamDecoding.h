#pragma once
// What turns an address into raw audio inside a pipeline.
//
// An HTTP stream is read by the HTTP source and typed by its first bytes;
// MP3, the commonest radio stream, with or without ICY titles between its
// frames, then gets its parser and decoder directly, and any other type
// GStreamer's automatic decoders. Other addresses go to GStreamer's
// automatic source and decoders whole. Only audio leaves. Behind an HTTP
// stream's decoder stands the network buffer, a queue2 of decoded audio
// that reports buffering: 100 % once it holds the start cushion, and below
// 100 % again only when it has run almost dry.
//
// The automatic decoders find MP3 too, but trying the decoders and keeping
// their books costs milliseconds before the first sound, every time.

#include "platform/media/GstHandles.h"

#include <QString>

class StreamDecoding {
public:
    // The network buffer's element name, its depth, the audio it holds
    // before the output starts, and the level below which it refills.
    // The cushion is the sound server's second (StreamPipeline) and half a
    // second more: the output takes its second at once when it starts. The
    // depth is less than a server's usual burst leaves in it (Icecast's
    // 64 KiB are 4 s at 128 kbit/s, the sound server takes one): full, it
    // holds the source back, which then reads twice a second in large
    // pieces rather than every packet as it comes: reading every packet
    // took four times the processor time of all the rest of playing.
    static constexpr const char* NetworkBufferName = "network-buffer";
    static constexpr int NetworkBufferSeconds = 3;
    static constexpr int StartCushionMs = 1500;
    static constexpr int RefillBelowMs = 50;

    // Adds to pipeline what reads uri and decodes it, and links the first
    // raw audio it gives to output (an unlinked sink pad in the pipeline).
    // Returns the element added for the address (not owned), or null when
    // GStreamer lacks one of the elements needed at once.
    static GstElement* add(GstBin* pipeline, const QString& uri, GstPad* output);

    // True when object is the element that reads the address: the HTTP
    // source, or the one the automatic source made.
    static bool isSource(GstElement* added, GstObject* object);
};
