// Starts a program and prints the milliseconds from its start until it maps
// its first top-level window of at least 200 x 100 pixels on the X display
// (a tray icon is smaller; under a window manager, until the manager maps
// its frame around it), then kills it and prints the processor time it had
// used by then (user and system, all its threads), in milliseconds. The
// same measure for the player and for the floor it is compared with, taken
// outside both; the processor time says the same on a busy machine, where
// the time to the window grows with the wait for a processor.
//
//   startup_window_watch program [arguments...]

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int PatienceMs = 60000;
constexpr int MinimumWidth = 200;
constexpr int MinimumHeight = 100;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The process id a window states (_NET_WM_PID), or -1.
long windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return -1;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

bool bigEnough(xcb_connection_t* connection, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return reply && reply->width >= MinimumWidth && reply->height >= MinimumHeight;
}

// Whether window, or a window inside it down to depth levels, is a big
// enough window of process pid. A window manager maps its frame around the
// program's window once that window is mapped inside it: the root window
// sees only the frame's map.
bool holdsWindowOf(xcb_connection_t* connection, xcb_window_t window, long pid, xcb_atom_t pidAtom, int depth)
{
    if (windowPid(connection, window, pidAtom) == pid && bigEnough(connection, window))
        return true;
    if (depth == 0)
        return false;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
                                       &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (holdsWindowOf(connection, children[i], pid, pidAtom, depth - 1))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = 0; skip < screenNumber; ++skip)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atomNamed(connection, "_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that no map can come before the watch is in place.
    if (xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "cannot watch the root window\n");
        return 1;
    }

    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    if (child < 0)
        return 1;

    int status = 1;
    double mappedMs = 0;
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (waited > PatienceMs || waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "no window came\n");
                break;
            }
            poll(&watched, 1, 100);
            continue;
        }
        Reply<xcb_generic_event_t> held(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (holdsWindowOf(connection, mapped->window, child, pidAtom, 3)) {
            mappedMs = ms;
            status = 0;
            break;
        }
    }
    kill(child, SIGKILL);
    rusage used{};
    wait4(child, nullptr, 0, &used);
    if (status == 0) {
        const double cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3
            + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
        std::printf("%.1f %.1f\n", mappedMs, cpuMs);
    }
    xcb_disconnect(connection);
    return status;
}
