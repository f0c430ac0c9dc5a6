#pragma once
// Listens to what a sound server plays (a sink's monitor source) and notes
// when sound starts and how long each silence lasts: the audio output as a
// listener hears it, whichever program feeds it.

#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/media/GstHandles.h"

class OutputMonitor {
public:
    using Clock = std::chrono::steady_clock;

    struct Silences {
        double longestMs = 0;
        int count = 0; // silences of at least MinimumSilenceMs
    };
    static constexpr double MinimumSilenceMs = 10;

    // device: a PulseAudio source, e.g. "null.monitor".
    explicit OutputMonitor(const char* device);
    ~OutputMonitor();
    OutputMonitor(const OutputMonitor&) = delete;
    OutputMonitor& operator=(const OutputMonitor&) = delete;

    bool isCapturing() const { return m_pipeline != nullptr; }

    // Waits until the output has been silent for silentMs in a row.
    bool waitForSilence(double silentMs, std::chrono::milliseconds patience);
    // Waits for the first sound played after start; its time, or none.
    bool waitForSound(Clock::time_point start, std::chrono::milliseconds patience, Clock::time_point& heard);
    // The silences from now on, for the given time.
    Silences silencesDuring(std::chrono::milliseconds span);

private:
    static GstFlowReturn newSample(GstElement* sink, gpointer self);
    void take(const std::int16_t* samples, std::size_t frames, int channels, Clock::time_point arrived);

    static constexpr int Rate = 44100;
    // A sine at a third of full scale passes below this only at its zero
    // crossings, a sample or two; a silence is a run of such samples.
    static constexpr int QuietBelow = 64;

    GstObjectPtr<GstElement> m_pipeline;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_quietFrames = 0; // of the running silence
    bool m_soundSeen = false;
    Clock::time_point m_onset{};    // when the last sound after a silence began
    Silences m_silences;
};
