// The start button's jobs: program upgrade, online station data update and
// import of a station text file.

#include "UpdaterWindow.h"

#include "DataVersions.h"
#include "Dialogs.h"
#include "FileErrors.h"
#include "PlainData.h"
#include "ProfileFile.h"
#include "SettingsKeys.h"
#include "StationConversion.h"
#include "StationText.h"
#include "TextLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Ends a job from inside a long step once the user has aborted it.
class JobAbortedError : public std::runtime_error {
public:
    JobAbortedError() : std::runtime_error("aborted") {}
};

std::string readTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad())
        throw FileOpenError(path);
    return text.str();
}

} // namespace

void UpdaterWindow::upgradeProgram()
{
}

void UpdaterWindow::updateStationDataOnline()
{
    if (m_baseUrl.empty()) {
        showMessage("请选择升级服务器");
        return;
    }
    m_aborted = false;
    startButton->setEnabled(false);
    cancelButton->setEnabled(true);
    statusLabel->setText(QStringLiteral("正在获取电台更新信息......"));

    std::vector<std::string> index;
    bool indexRead = false;
    try {
        const std::string text = fetchText(m_baseUrl + "newdata.inf");
        indexRead = isPlainData(text) && !m_aborted;
        index = splitLines(text);
    } catch (const std::exception&) {
    }
    if (!indexRead) {
        endJobWith("获取信息出错，更新数据失败！");
        return;
    }

    const std::string installed = ProfileFile(m_appDir / Settings::FileName)
                                      .readString(Settings::Ver, Settings::DataVersion, DefaultDataVersion);
    const DataFilePlan plan = planDataFiles(index, installed);
    if (plan.versions.empty()) {
        endJobWith("您现在用的已经是最新的啦，不用升级了！");
        return;
    }

    // A file that fails is left out and the files after it are still
    // fetched; the installed version stops before it, so the next update
    // fetches it again. An abort ends the job as a failed download does:
    // nothing converted, the installed version left as it is.
    const char* const dataFailed = "获取数据出错，更新数据失败！";
    statusLabel->setText(QStringLiteral("正在下载数据......"));
    std::vector<std::string> collected;
    std::vector<std::string> failed;
    for (const std::string& version : plan.versions) {
        std::optional<std::vector<std::string>> lines = fetchDataFile(version);
        if (m_aborted) {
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
    sizeLabel->clear();
    if (collected.empty()) {
        endJobWith(dataFailed);
        return;
    }

    statusLabel->setText(QStringLiteral("正在更新数据......"));
    statusLabel->repaint();
    // After an abort, or when a player refused to close, a player may still
    // run, and it writes its tree when it closes.
    if (!closePlayer() || m_aborted) {
        endJobWith("更新数据出错！");
        return;
    }
    try {
        convertStationText(collected);
        const std::string reached = versionReached(installed, plan.versions, failed);
        if (reached != installed)
            ProfileFile(m_appDir / Settings::FileName).writeString(Settings::Ver, Settings::DataVersion, reached);
    } catch (const std::exception&) {
        endJobWith("更新数据出错！");
        return;
    }
    if (!failed.empty()) {
        // What was fetched is installed; the player was closed for it.
        startPlayer();
        endJobWith(dataFailed);
        return;
    }
    statusLabel->setText(QStringLiteral("更新完成！"));
    showMessage("恭喜您，更新电台数据成功！");
    if (!m_aborted)
        startPlayer();
    startButton->setEnabled(true);
    cancelButton->setEnabled(false);
    close();
}

std::optional<std::vector<std::string>> UpdaterWindow::fetchDataFile(const std::string& version)
{
    std::string text;
    try {
        text = fetchText(m_baseUrl + version + ".txt");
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

void UpdaterWindow::importStationData()
{
    const QString fileName = m_dialogs.openFileName(this, QString(), QFile::decodeName(m_appDir.c_str()), QString());
    if (fileName.isEmpty())
        return;
    m_aborted = false;
    startButton->setEnabled(false);
    try {
        const std::vector<std::string> lines = splitLines(readTextFile(QFile::encodeName(fileName).toStdString()));
        if (lines.empty())
            throw std::runtime_error("empty station text");
        if (trimBlanks(lines.front()) != TopNodeName) {
            startButton->setEnabled(true);
            showMessage("您选择的文件的数据格式不正确");
            return;
        }
        // Closing the window aborts the wait; the player may still run then,
        // as it does when it refused to close.
        if (!closePlayer() || m_aborted) {
            endJobWith("更新出错");
            return;
        }
        convertStationText(lines);
        statusLabel->setText(QStringLiteral("更新完毕"));
        showMessage("更新成功！");
        if (!m_aborted)
            startPlayer();
    } catch (const std::exception&) {
        endJobWith("更新出错");
        return;
    }
    startButton->setEnabled(true);
    close();
}

void UpdaterWindow::convertStationText(const std::vector<std::string>& lines)
{
    // Each pass reports every line or node: the window repaints and takes
    // clicks at each thousandth of a pass, however long the text, and an
    // abort clicked then ends the conversion before the tree is written.
    int shownStep = -1;
    ::convertStationText(m_appDir, lines, [this, &shownStep](int position, int maximum) {
        progressBar->setMaximum(maximum);
        progressBar->setValue(position);
        const int step = maximum > 0 ? static_cast<int>(static_cast<qint64>(position) * 1000 / maximum) : 0;
        if (step != shownStep) {
            shownStep = step;
            QCoreApplication::processEvents();
        }
        if (m_aborted)
            throw JobAbortedError();
    });
}

void UpdaterWindow::endJobWith(const char* status)
{
    statusLabel->setText(QString::fromUtf8(status));
    startButton->setEnabled(true);
    cancelButton->setEnabled(false);
}

void UpdaterWindow::showMessage(const char* text)
{
    m_dialogs.messageBox(this, QString::fromUtf8(text), QString::fromUtf8(UpdaterTitle), MessageButtons::Ok, MessageIcon::None);
}
