#include "updater/UpdaterJob.h"

#include "platform/ErrorTexts.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/http/HttpFetch.h"
#include "platform/LogCategories.h"
#include "updater/PlayerLink.h"
#include "updater/StationTextConversion.h"
#include "updater/UpgradeList.h"

#include <QFile>

namespace {

const char* const StationFileRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "%1 是指向别处的链接，电台数据没有更新，文件都保持原样。");

} // namespace

// The other members are taken from m_context because context is already moved from, so m_context
// must be initialised first.
UpdaterJob::UpdaterJob(UpdaterJobContext context)
    : m_context(std::move(context)), m_host(m_context.host), m_dataDir(m_context.dataDir), m_baseUrl(m_context.baseUrl)
{
}

UpdaterJob::~UpdaterJob() = default;

void UpdaterJob::start(QObject* context, std::function<void(std::exception_ptr)> ended)
{
    m_endContext = context;
    m_ended = std::move(ended);
    resume([this] { run(); });
}

void UpdaterJob::abort()
{
    // Just the wait for the player is ended here; a conversion notices the abort by asking
    // m_host.aborted().
    m_context.player.abortClose();
}

void UpdaterJob::setHeld(bool held)
{
    // Without a conversion the request has no effect and is not kept for a later one.
    if (m_conversion)
        m_conversion->setHeld(held);
}

void UpdaterJob::resume(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& escaped) {
        // A late continuation can still fail after the end was reported; logging it keeps ended
        // from being called twice.
        if (m_over) {
            qCWarning(updateLog, "an error after the job ended: %s", escaped.what());
            return;
        }
        m_over = true;
        const std::exception_ptr error = std::current_exception();
        // Queued, so ended does not run inside the failing step; a context that is gone gets no
        // call.
        if (m_endContext)
            QMetaObject::invokeMethod(m_endContext.data(), [ended = m_ended, error] { ended(error); }, Qt::QueuedConnection);
    }
}

void UpdaterJob::end()
{
    if (m_over)
        return;
    m_over = true;
    // From the event loop: the job's own calls are done by then.
    if (m_endContext)
        QMetaObject::invokeMethod(m_endContext.data(), [ended = m_ended] { ended(nullptr); }, Qt::QueuedConnection);
}

void UpdaterJob::fetchText(const std::string& url, const HttpTransferLimits& limits,
                           std::function<void(const HttpResult&)> next)
{
    ::fetchText(m_context.http, Gb18030Codec::toUnicode(url), limits, &m_continuations,
                [this, next = std::move(next)](const HttpResult& result) { resume([&] { next(result); }); });
}

void UpdaterJob::fetchToFile(const std::string& url, const std::filesystem::path& path,
                             const HttpTransferLimits& limits, std::function<void(std::exception_ptr)> next)
{
    ::fetchToFile(m_context.http, Gb18030Codec::toUnicode(url), path, limits, &m_continuations,
                  [this, next = std::move(next)](std::exception_ptr error) { resume([&] { next(error); }); });
}

void UpdaterJob::closePlayer(std::function<void(bool closed)> next)
{
    m_context.player.close(&m_continuations, [this] { return m_host.aborted(); },
                           [this, next = std::move(next)](bool closed) { resume([&] { next(closed); }); });
}

void UpdaterJob::convertStationText(std::vector<std::string> lines, std::function<void(std::exception_ptr)> next)
{
    m_conversion = std::make_unique<StationTextConversion>(
        m_dataDir, std::move(lines), [this](int position, int maximum) { m_host.showProgress(position, maximum); },
        [this] { return m_host.aborted(); },
        [this, next = std::move(next)](std::exception_ptr error) {
            // Its worker is done: the conversion goes once this call returns.
            QMetaObject::invokeMethod(&m_continuations, [this] { m_conversion.reset(); }, Qt::QueuedConnection);
            // The error is handed to next, not thrown, so the step decides how the job goes on.
            resume([&] { next(error); });
        });
}

void UpdaterJob::startPlayer()
{
    if (!m_context.player.start())
        qCWarning(updateLog, "the player was not started again (it runs already, or cannot be started)");
}

// False means the caller must stop: refused continues the job after the message, which names the
// first refused file.
bool UpdaterJob::checkStationFiles(std::function<void()> refused)
{
    // The records and the tree are replaced whole: through a link that
    // would put a file in place of the link, or write where it leads.
    for (const char* name : {UpgradeFile::Records, UpgradeFile::Tree}) {
        if (!isSafeInstallTarget(m_dataDir, name)) {
            tell(tr(StationFileRefusedText).arg(QFile::decodeName((m_dataDir / name).c_str())), std::move(refused));
            return false;
        }
    }
    return true;
}

void UpdaterJob::reportCause(const std::string& cause)
{
    qCWarning(updateLog, "a step of the job failed: %s", cause.c_str());
    m_host.showCause(translatedErrorText(QString::fromStdString(cause)));
}

void UpdaterJob::reportCause(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failed) {
        reportCause(std::string(failed.what()));
    } catch (...) {
        reportCause(std::string("an error of no known kind"));
    }
}

void UpdaterJob::endJobWith(const char* status)
{
    endJobWithText(tr(status));
}

void UpdaterJob::endJobWithText(const QString& status)
{
    m_host.showStatus(status);
    m_host.setRunning(false, false);
    end();
}

void UpdaterJob::complete()
{
    // An aborted job does not start the player, but otherwise ends in the same way.
    if (!m_host.aborted())
        startPlayer();
    m_host.setRunning(false, false);
    m_host.finish();
    end();
}

void UpdaterJob::showMessage(const char* text, std::function<void()> next)
{
    tell(tr(text), std::move(next));
}

void UpdaterJob::tell(const QString& text, std::function<void()> next)
{
    // The QPointer turns null when the job and its m_continuations are destroyed, so an answer
    // that comes later is dropped before this is used.
    m_host.tell(text, [job = QPointer<QObject>(&m_continuations), this, next = std::move(next)] {
        if (job)
            resume(next);
    });
}

void UpdaterJob::ask(const QString& question, std::function<void(bool yes)> next)
{
    m_host.ask(question, [job = QPointer<QObject>(&m_continuations), this, next = std::move(next)](bool yes) {
        if (job)
            resume([&] { next(yes); });
    });
}

