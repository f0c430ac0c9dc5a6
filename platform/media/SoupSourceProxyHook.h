#pragma once
// souphttpsrc reads http_proxy when it is made and then never asks GLib's
// proxy resolver; the HLS demuxer makes some of its sources outside any bin
// where the pipeline could reach them. The hook makes every souphttpsrc
// forget that reading as soon as it is made, so that its session asks the
// resolver (MediaProxyResolver) like every other request of the stream.

class SoupSourceProxyHook {
public:
    // Once per process, after gst_init; later calls do nothing.
    static void install();
};
