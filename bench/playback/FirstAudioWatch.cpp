// Listens to a sound server's monitor source and answers, one line each,
// commands read from standard input:
//
//   first COMMAND   waits for the output to be silent, runs COMMAND with
//                   /bin/sh and prints "first_audio_ms N": the time from just
//                   before it ran to the first sound played (or "none").
//   silences SECONDS
//                   prints "silences N longest_ms M": the silences of 10 ms
//                   or more in the output over that time.
//
//   first_audio_watch DEVICE     (e.g. null.monitor)
//
// Prints "ready" once it hears the output. The same listener for every
// program measured, so that its own delay (a capture fragment, 5 ms) is
// the same in both figures.

#include "bench/playback/OutputMonitor.h"

#include <gst/gst.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <iostream>
#include <string>

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t runShell(const std::string& command)
{
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return child;
}

void firstAudio(OutputMonitor& monitor, const std::string& command)
{
    if (!monitor.waitForSilence(300, 20s)) {
        std::printf("first_audio_ms not-silent\n");
        return;
    }
    const auto start = OutputMonitor::Clock::now();
    const pid_t child = runShell(command);
    OutputMonitor::Clock::time_point heard;
    if (child > 0 && monitor.waitForSound(start, 30s, heard))
        std::printf("first_audio_ms %.1f\n", std::chrono::duration<double, std::milli>(heard - start).count());
    else
        std::printf("first_audio_ms none\n");
    if (child > 0)
        ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: first_audio_watch DEVICE\n");
        return 2;
    }
    OutputMonitor monitor(argv[1]);
    if (!monitor.isCapturing() || !monitor.waitForSilence(1, 10s)) {
        std::fprintf(stderr, "cannot listen to %s\n", argv[1]);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready\n");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("first ", 0) == 0) {
            firstAudio(monitor, line.substr(6));
        } else if (line.rfind("silences ", 0) == 0) {
            const auto silences = monitor.silencesDuring(std::chrono::seconds(std::stoi(line.substr(9))));
            std::printf("silences %d longest_ms %.1f\n", silences.count, silences.longestMs);
        } else {
            std::printf("unknown command\n");
        }
    }
    return 0;
}
