// The player's side of the first-audio benchmark: a media-control client
// already connected to the session bus, as the desktop's media keys or a
// widget are, taking "open URI" lines from a named pipe and calling the
// player's OpenUri. So a request reaches the player as
// fast as a line reaches the bare playbin of the floor: a client started per
// request spent more time starting and joining the bus than the player did
// on the request.
//
//   media_call_relay FIFO BUS_NAME

#include "bench/playback/CommandPipe.h"

#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

bool call(GDBusConnection* bus, const char* name, const char* method, GVariant* arguments)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, "/org/mpris/MediaPlayer2",
                                                  "org.mpris.MediaPlayer2.Player", method, arguments, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "%s: %s\n", method, error->message);
        g_error_free(error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: media_call_relay FIFO BUS_NAME\n");
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "session bus: %s\n", error->message);
        g_error_free(error);
        return 1;
    }
    CommandPipe commands(argv[1]);
    if (!commands.isOpen())
        return 1;
    while (commands.readLines(-1, [&](const std::string& line) {
        if (line.rfind("open ", 0) == 0)
            call(bus, argv[2], "OpenUri", g_variant_new("(s)", line.c_str() + 5));
    })) {
    }
    g_object_unref(bus);
    return 0;
}
