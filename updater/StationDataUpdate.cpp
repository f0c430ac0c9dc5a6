#include "StationDataUpdate.h"

#include "DataVersions.h"
#include "Gb18030Codec.h"
#include "PlainData.h"
#include "ProfileFile.h"
#include "SettingsKeys.h"
#include "StationText.h"
#include "TextLines.h"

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
        showMessage(QT_TR_NOOP("请选择升级服务器"));
        return;
    }
    m_host.setRunning(true, true);
    m_host.showStatus(tr("正在获取电台更新信息......"));

    std::vector<std::string> index;
    bool indexRead = false;
    try {
        const std::string text = fetchText(m_baseUrl + "newdata.inf", m_context.limits.dataIndex);
        indexRead = isPlainData(text) && !m_host.aborted();
        index = splitLines(text);
    } catch (const std::exception&) {
    }
    if (!indexRead) {
        endJobWith(QT_TR_NOOP("获取信息出错，更新数据失败！"));
        return;
    }

    const std::string installed = ProfileFile(m_dataDir / Settings::FileName)
                                      .readString(Settings::Ver, Settings::DataVersion, DefaultDataVersion);
    const DataFilePlan plan = planDataFiles(index, installed);
    if (plan.versions.empty()) {
        endJobWith(QT_TR_NOOP("您现在用的已经是最新的啦，不用升级了！"));
        return;
    }

    // A file that fails is left out and the files after it are still
    // fetched; the installed version stops before it, so the next update
    // fetches it again. An abort ends the job as a failed download does:
    // nothing converted, the installed version left as it is.
    const char* const dataFailed = QT_TR_NOOP("获取数据出错，更新数据失败！");
    m_host.showStatus(tr("正在下载数据......"));
    std::vector<std::string> collected;
    std::vector<std::string> failed;
    for (const std::string& version : plan.versions) {
        std::optional<std::vector<std::string>> lines = fetchDataFile(version);
        if (m_host.aborted()) {
            endJobWith(dataFailed);
            return;
        }
        if (!lines) {
            failed.push_back(version);
            continue;
        }
        collected.insert(collected.end(), std::make_move_iterator(lines->begin()),
                         std::make_move_iterator(lines->end()));
    }
    m_host.clearTransferSize();
    if (collected.empty()) {
        endJobWith(dataFailed);
        return;
    }

    m_host.showStatus(tr("正在更新数据......"));
    // After an abort, or when a player refused to close, a player may still
    // run, and it writes its tree when it closes.
    if (!checkStationFiles() || !closePlayer() || m_host.aborted()) {
        endJobWith(QT_TR_NOOP("更新数据出错！"));
        return;
    }
    try {
        convertStationText(collected);
        const std::string reached = versionReached(installed, plan.versions, failed);
        if (reached != installed)
            ProfileFile(m_dataDir / Settings::FileName).writeString(Settings::Ver, Settings::DataVersion, reached);
    } catch (const std::exception&) {
        endJobWith(QT_TR_NOOP("更新数据出错！"));
        return;
    }
    if (!failed.empty()) {
        // What was fetched is installed and the player restarts with it;
        // what failed is fetched again by the next update.
        startPlayer();
        endJobWith(QT_TR_NOOP("只更新了部分电台数据。"));
        std::vector<std::string> installedVersions;
        std::copy_if(plan.versions.begin(), plan.versions.end(), std::back_inserter(installedVersions),
                     [&failed](const std::string& version) {
                         return std::find(failed.begin(), failed.end(), version) == failed.end();
                     });
        m_host.tell(tr("电台数据 %1 已更新，播放器已用它们重新启动。\n%2 获取出错，没有更新，下次更新时会再次获取。")
                     .arg(joinedVersions(installedVersions), joinedVersions(failed)));
        return;
    }
    m_host.showStatus(tr("更新完成！"));
    showMessage(QT_TR_NOOP("恭喜您，更新电台数据成功！"));
    if (!m_host.aborted())
        startPlayer();
    m_host.setRunning(false, false);
    m_host.finish();
}

std::optional<std::vector<std::string>> StationDataUpdate::fetchDataFile(const std::string& version)
{
    std::string text;
    try {
        text = fetchText(m_baseUrl + version + ".txt", m_context.limits.stationText);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<std::string> lines = splitLines(text);
    // An error page, or a file with no station text: nothing of it to install.
    const bool hasText = std::any_of(lines.begin(), lines.end(),
                                     [](const std::string& line) { return !trimBlanks(line).empty(); });
    if (!isPlainData(text) || !hasText)
        return std::nullopt;
    return lines;
}
