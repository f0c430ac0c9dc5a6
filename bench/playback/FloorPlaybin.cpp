// The floor of the first-audio benchmark: a bare playbin in a process that
// has initialised GStreamer already, taking "play URI" and "stop" lines
// from a named pipe; no buffering handling, no settings, the default sink.
//
//   floor_playbin FIFO

#include "platform/media/GstHandles.h"

#include <gst/gst.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_playbin FIFO\n");
        return 2;
    }
    // Read and write, so that a writer closing it is no end of input.
    const int commands = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (commands < 0) {
        std::perror(argv[1]);
        return 1;
    }
    GstObjectPtr<GstElement> playbin;
    std::string pending;
    for (;;) {
        pollfd ready{commands, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            char bytes[4096];
            const ssize_t n = ::read(commands, bytes, sizeof bytes);
            if (n <= 0)
                break;
            pending.append(bytes, static_cast<std::size_t>(n));
        }
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (playbin) {
                gst_element_set_state(playbin.get(), GST_STATE_NULL);
                playbin.reset();
            }
            if (line.rfind("play ", 0) == 0) {
                playbin = adoptElement(gst_element_factory_make("playbin", nullptr));
                g_object_set(playbin.get(), "uri", line.c_str() + 5, nullptr);
                gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
            }
        }
        if (playbin) { // nothing reads the bus but this
            GstObjectPtr<GstBus> bus(gst_element_get_bus(playbin.get()));
            while (GstMessage* message = gst_bus_pop(bus.get()))
                gst_message_unref(message);
        }
    }
    return 0;
}
