// The floor of the first-audio benchmark: a bare playbin in a process that
// has initialised GStreamer already, taking "play URI" and "stop" lines
// from a named pipe; no buffering handling, no settings, the default sink.
//
//   floor_playbin FIFO

#include "bench/playback/CommandPipe.h"
#include "platform/media/GstHandles.h"

#include <gst/gst.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_playbin FIFO\n");
        return 2;
    }
    CommandPipe commands(argv[1]);
    if (!commands.isOpen())
        return 1;
    GstObjectPtr<GstElement> playbin;
    const auto obey = [&playbin](const std::string& line) {
        if (playbin) {
            gst_element_set_state(playbin.get(), GST_STATE_NULL);
            playbin.reset();
        }
        if (line.rfind("play ", 0) == 0) {
            playbin = adoptElement(gst_element_factory_make("playbin", nullptr));
            g_object_set(playbin.get(), "uri", line.c_str() + 5, nullptr);
            gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
        }
    };
    while (commands.readLines(100, obey)) {
        if (playbin) { // nothing reads the bus but this
            GstObjectPtr<GstBus> bus(gst_element_get_bus(playbin.get()));
            while (GstMessage* message = gst_bus_pop(bus.get()))
                gst_message_unref(message);
        }
    }
    return 0;
}
