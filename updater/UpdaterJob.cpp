#include "UpdaterJob.h"

#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "HttpFetch.h"
#include "LogCategories.h"
#include "PlayerLink.h"
#include "StationConversion.h"
#include "UpgradeList.h"

#include <QFile>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

const char* const StationFileRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "%1 是指向别处的链接，电台数据没有更新，文件都保持原样。");

// Ends a job from inside a long step once the user has aborted it.
class JobAbortedError : public std::runtime_error {
public:
    JobAbortedError() : std::runtime_error("aborted") {}
};

} // namespace

UpdaterJob::UpdaterJob(UpdaterJobContext context)
    : m_context(std::move(context)), m_host(m_context.host), m_dataDir(m_context.dataDir), m_baseUrl(m_context.baseUrl)
{
}

UpdaterJob::~UpdaterJob() = default;

std::string UpdaterJob::fetchText(const std::string& url, const HttpTransferLimits& limits)
{
    return ::fetchText(m_context.http, Gb18030Codec::toUnicode(url), limits);
}

void UpdaterJob::fetchToFile(const std::string& url, const std::filesystem::path& path,
                             const HttpTransferLimits& limits)
{
    ::fetchToFile(m_context.http, Gb18030Codec::toUnicode(url), path, limits);
}

bool UpdaterJob::closePlayer()
{
    return m_context.player.close([this] { return m_host.aborted(); });
}

void UpdaterJob::startPlayer()
{
    if (!m_context.player.start())
        qCWarning(updateLog, "the player was not started again (it runs already, or cannot be started)");
}

bool UpdaterJob::checkStationFiles()
{
    // The records and the tree are replaced whole: through a link that
    // would put a file in place of the link, or write where it leads.
    for (const char* name : {UpgradeFile::Records, UpgradeFile::Tree}) {
        if (!isSafeInstallTarget(m_dataDir, name)) {
            m_host.tell(tr(StationFileRefusedText).arg(QFile::decodeName((m_dataDir / name).c_str())));
            return false;
        }
    }
    return true;
}

void UpdaterJob::convertStationText(const std::vector<std::string>& lines)
{
    // Each pass reports every line or node: the window repaints and takes
    // clicks at each thousandth of a pass, however long the text, and an
    // abort clicked then ends the conversion before the tree is written.
    int shownStep = -1;
    ::convertStationText(m_dataDir, lines, [this, &shownStep](int position, int maximum) {
        m_host.showProgress(position, maximum);
        const int step = maximum > 0 ? static_cast<int>(static_cast<qint64>(position) * 1000 / maximum) : 0;
        if (step != shownStep) {
            shownStep = step;
            QCoreApplication::processEvents();
        }
        if (m_host.aborted())
            throw JobAbortedError();
    });
}

void UpdaterJob::endJobWith(const char* status)
{
    m_host.showStatus(tr(status));
    m_host.setRunning(false, false);
}

void UpdaterJob::showMessage(const char* text)
{
    m_host.tell(tr(text));
}

std::string UpdaterJob::readTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad())
        throw FileOpenError(path);
    return text.str();
}
