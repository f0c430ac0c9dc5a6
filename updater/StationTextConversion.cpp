/*
 * Runs a conversion on a worker thread in lockstep with the thread of this object. reportStep
 * queues showStep and blocks; showStep calls the progress function and queues answerStep, which
 * asks whether to abort and wakes the worker. m_mutex guards m_waiting and m_stop, which both
 * threads use, while m_held and m_answerDue belong to the object's thread and have no lock.
 */
#include "updater/StationTextConversion.h"

#include "common/stationdata/StationConversion.h"

#include <stdexcept>

namespace {

// Ends the conversion from its progress once the user has aborted it.
class ConversionStoppedError : public std::runtime_error {
public:
    ConversionStoppedError() : std::runtime_error("the conversion was stopped") {}
};

} // namespace

StationTextConversion::StationTextConversion(std::filesystem::path dataDir, std::vector<std::string> lines,
                                             Progress progress, std::function<bool()> aborted,
                                             std::function<void(std::exception_ptr)> done)
    : m_progress(std::move(progress)), m_aborted(std::move(aborted)), m_done(std::move(done))
{
    // Started in the body, when the mutex, the condition and the flags the worker uses are already
    // constructed.
    m_worker = std::thread([this, dataDir = std::move(dataDir), lines = std::move(lines)] { convert(dataDir, lines); });
}

StationTextConversion::~StationTextConversion()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        // A worker blocked in reportStep wakes only when this is false; otherwise join would wait
        // forever, as this thread is no longer handling queued steps.
        m_waiting = false;
    }
    m_answered.notify_all();
    m_worker.join();
}

void StationTextConversion::convert(const std::filesystem::path& dataDir, const std::vector<std::string>& lines)
{
    std::exception_ptr error;
    int shownStep = -1;
    int shownMaximum = -1;
    try {
        ::convertStationText(dataDir, lines, [&](int position, int maximum) {
            // The product is taken in 64 bits because position * 1000 can overflow an int. 1234 of
            // 5000 gives step 246, and 1235 gives 247 and is shown.
            const int step = maximum > 0 ? static_cast<int>(static_cast<qint64>(position) * 1000 / maximum) : 0;
            if (step != shownStep || maximum != shownMaximum) {
                shownStep = step;
                shownMaximum = maximum;
                reportStep(position, maximum);
            }
        });
    } catch (...) {
        error = std::current_exception();
    }
    // A stopped conversion arrives here as an error too. Qt discards the queued call if this
    // object is destroyed first.
    QMetaObject::invokeMethod(this, [this, error] { m_done(error); }, Qt::QueuedConnection);
}

void StationTextConversion::reportStep(int position, int maximum)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop)
        throw ConversionStoppedError();
    m_waiting = true;
    QMetaObject::invokeMethod(this, [this, position, maximum] { showStep(position, maximum); }, Qt::QueuedConnection);
    m_answered.wait(lock, [this] { return !m_waiting; });
    if (m_stop)
        throw ConversionStoppedError();
}

void StationTextConversion::showStep(int position, int maximum)
{
    m_progress(position, maximum);
    // Answered after what the step's display set off (a click it let
    // through, say) has been handled.
    QMetaObject::invokeMethod(this, &StationTextConversion::answerStep, Qt::QueuedConnection);
}

void StationTextConversion::setHeld(bool held)
{
    m_held = held;
    if (!m_held && m_answerDue)
        answerStep();
}

void StationTextConversion::answerStep()
{
    // While held, the answer is only noted as due; setHeld(false) then gives it.
    m_answerDue = m_held;
    if (m_held)
        return;
    const bool stop = m_aborted();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = m_stop || stop;
        m_waiting = false;
    }
    m_answered.notify_all();
}
