#pragma once
// One conversion of station text into the station files, run on a worker
// thread. The conversion reads and writes files and sends no events, so it
// cannot wait for the event loop as a transfer does; it is the one step of a
// job that runs off the window's thread. Its progress comes back to the
// window's thread at each thousandth of a pass, and the worker waits there
// until the window has shown it and handled what came before, then stops
// when the user has aborted: the window shows the same steps as it would
// running the conversion itself, and an abort stops it before the tree is
// written.

#include <QObject>

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StationTextConversion : public QObject {
public:
    using Progress = std::function<void(int position, int maximum)>;

    // Starts at once. progress and aborted are called on this object's
    // thread; done follows from its event loop with the conversion's error,
    // or none.
    StationTextConversion(std::filesystem::path dataDir, std::vector<std::string> lines, Progress progress,
                          std::function<bool()> aborted, std::function<void(std::exception_ptr)> done);
    // Stops the conversion at its next step and waits for the worker.
    ~StationTextConversion() override;

    // Held, the conversion waits at its next step, as it would while the
    // window asked whether to abort it.
    void setHeld(bool held);

private:
    void convert(const std::filesystem::path& dataDir, const std::vector<std::string>& lines);
    // On the worker: hands a step over and waits for the window's answer.
    void reportStep(int position, int maximum);
    // On the window's thread.
    void showStep(int position, int maximum);
    void answerStep();

    Progress m_progress;
    std::function<bool()> m_aborted;
    std::function<void(std::exception_ptr)> m_done;
    bool m_held = false;
    bool m_answerDue = false; // a step is to be answered once no longer held

    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_waiting = false; // the worker waits for the answer to a step
    bool m_stop = false;    // aborted, or this object is going away
    std::thread m_worker;
};
