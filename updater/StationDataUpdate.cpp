#include "updater/StationDataUpdate.h"

#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"
#include "common/StationText.h"
#include "platform/Gb18030Codec.h"
#include "platform/text/TextLines.h"
#include "updater/DataVersions.h"
#include "updater/PlainData.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

QString joinedVersions(const std::vector<std::string>& versions)
{
    QStringList texts;
    for (const std::string& version : versions)
        texts << Gb18030Codec::toUnicode(version).trimmed();
    return texts.join(QStringLiteral(", "));
}

} // namespace

void StationDataUpdate::run()
{
    if (m_baseUrl.empty()) {
        showMessage(QT_TR_NOOP("请选择升级服务器"), [this] { end(); });
        return;
    }
    m_host.setRunning(true, true);
    m_host.showStatus(tr("正在获取电台更新信息......"));
    fetchText(m_baseUrl + "newdata.inf", m_context.limits.dataIndex,
              [this](const HttpResult& result) { readIndex(result); });
}

void StationDataUpdate::readIndex(const HttpResult& result)
{
    const std::string text = result.body.toStdString();
    if (!result.succeeded() || !isPlainData(text) || m_host.aborted()) {
        reportCause(result.error);
        endJobWith(QT_TR_NOOP("获取信息出错，更新数据失败！"));
        return;
    }
    m_installed = ProfileFile(m_dataDir / Settings::FileName)
                      .readString(Settings::Ver, Settings::DataVersion, DefaultDataVersion);
    m_versions = planDataFiles(splitLines(text), m_installed).versions;
    if (m_versions.empty()) {
        endJobWith(QT_TR_NOOP("您现在用的已经是最新的啦，不用升级了！"));
        return;
    }
    m_host.showStatus(tr("正在下载数据......"));
    fetchDataFiles(0);
}

void StationDataUpdate::fetchDataFiles(std::size_t from)
{
    // A file that fails is left out and the files after it are still
    // fetched; the installed version stops before it, so the next update
    // fetches it again. An abort ends the job as a failed download does:
    // nothing converted, the installed version left as it is.
    const char* const dataFailed = QT_TR_NOOP("获取数据出错，更新数据失败！");
    if (from == m_versions.size()) {
        m_host.clearTransferSize();
        if (m_collected.empty()) {
            endJobWith(dataFailed);
            return;
        }
        installCollected();
        return;
    }
    fetchDataFile(m_versions[from], [this, from, dataFailed](std::optional<std::vector<std::string>> lines) {
        if (m_host.aborted()) {
            endJobWith(dataFailed);
            return;
        }
        if (lines)
            m_collected.insert(m_collected.end(), std::make_move_iterator(lines->begin()),
                               std::make_move_iterator(lines->end()));
        else
            m_failed.push_back(m_versions[from]);
        fetchDataFiles(from + 1);
    });
}

void StationDataUpdate::installCollected()
{
    const char* const updateFailed = QT_TR_NOOP("更新数据出错！");
    m_host.showStatus(tr("正在更新数据......"));
    // After an abort, or when a player refused to close, a player may still
    // run, and it writes its tree when it closes.
    if (!checkStationFiles([this, updateFailed] { endJobWith(updateFailed); }))
        return;
    closePlayer([this, updateFailed](bool closed) {
        if (!closed || m_host.aborted()) {
            endJobWith(updateFailed);
            return;
        }
        convertStationText(std::move(m_collected), [this](std::exception_ptr error) { reportInstalled(error); });
    });
}

void StationDataUpdate::reportInstalled(std::exception_ptr conversionError)
{
    try {
        if (conversionError)
            std::rethrow_exception(conversionError);
        const std::string reached = versionReached(m_installed, m_versions, m_failed);
        if (reached != m_installed)
            ProfileFile(m_dataDir / Settings::FileName).writeString(Settings::Ver, Settings::DataVersion, reached);
    } catch (const std::exception& failed) {
        reportCause(failed.what());
        endJobWith(QT_TR_NOOP("更新数据出错！"));
        return;
    }
    if (!m_failed.empty()) {
        // What was fetched is installed and the player restarts with it;
        // what failed is fetched again by the next update.
        startPlayer();
        endJobWith(QT_TR_NOOP("只更新了部分电台数据。"));
        std::vector<std::string> installedVersions;
        std::copy_if(m_versions.begin(), m_versions.end(), std::back_inserter(installedVersions),
                     [this](const std::string& version) {
                         return std::find(m_failed.begin(), m_failed.end(), version) == m_failed.end();
                     });
        // The job is over; the message stays until the user confirms it.
        tell(tr("电台数据 %1 已更新，播放器已用它们重新启动。\n%2 获取出错，没有更新，下次更新时会再次获取。")
                 .arg(joinedVersions(installedVersions), joinedVersions(m_failed)),
             [] {});
        return;
    }
    m_host.showStatus(tr("更新完成！"));
    showMessage(QT_TR_NOOP("恭喜您，更新电台数据成功！"), [this] { complete(); });
}

void StationDataUpdate::fetchDataFile(const std::string& version,
                                      std::function<void(std::optional<std::vector<std::string>> lines)> next)
{
    fetchText(m_baseUrl + version + ".txt", m_context.limits.stationText, [this, next](const HttpResult& result) {
        if (!result.succeeded()) {
            reportCause(result.error);
            next(std::nullopt);
            return;
        }
        const std::string text = result.body.toStdString();
        std::vector<std::string> lines = splitLines(text);
        // An error page, or a file with no station text: nothing of it to install.
        const bool hasText = std::any_of(lines.begin(), lines.end(),
                                         [](const std::string& line) { return !trimBlanks(line).empty(); });
        if (!isPlainData(text) || !hasText) {
            next(std::nullopt);
            return;
        }
        next(std::move(lines));
    });
}
