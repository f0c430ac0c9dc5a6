// The start button's jobs: program upgrade, online station data update and
// import of a station text file.
//
// The program upgrade installs only names that stay inside the application
// folder, takes code (UpgradeCodeRule says what is code) only from a server
// whose certificate was checked, a program or library only whole and built
// for this machine, replaces every file in one step, and never rewrites the
// player's files while a player runs.

#include "UpdaterWindow.h"

#include "AtomicReplace.h"
#include "DataVersions.h"
#include "Dialogs.h"
#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "PlainData.h"
#include "ProfileFile.h"
#include "RecordMerge.h"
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
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

const char* const PackagedProgramText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "本程序是为这台电脑的所有用户安装的，由系统的软件包管理器升级。");
const char* const DownloadFailedText = QT_TRANSLATE_NOOP("UpdaterWindow", "下载文件出错，升级失败。");
const char* const DownloadFolderRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "下载文件夹 %1 是指向别处的链接或不是文件夹，升级程序没有在其中写入或删除任何文件。");
const char* const StationFileRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "%1 是指向别处的链接，电台数据没有更新，文件都保持原样。");

QString displayPath(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

QString joinedVersions(const std::vector<std::string>& versions)
{
    QStringList texts;
    for (const std::string& version : versions)
        texts << Gb18030Codec::toUnicode(version).trimmed();
    return texts.join(QStringLiteral(", "));
}

// Ends a job from inside a long step once the user has aborted it.
class JobAbortedError : public std::runtime_error {
public:
    JobAbortedError() : std::runtime_error("aborted") {}
};

// A file's first bytes, as many as an ELF header has, and its size.
struct FileHead {
    std::string bytes;
    std::uintmax_t size = 0;
};

std::optional<FileHead> readFileHead(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    FileHead head;
    head.size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return std::nullopt;
    head.bytes.resize(ElfHeadSize);
    in.read(head.bytes.data(), static_cast<std::streamsize>(head.bytes.size()));
    if (in.bad())
        return std::nullopt;
    head.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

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
    if (m_systemInstall) {
        statusLabel->setText(tr(PackagedProgramText));
        showMessage(PackagedProgramText);
        return;
    }
    if (m_baseUrl.empty()) {
        showMessage(QT_TR_NOOP("请选择升级服务器"));
        return;
    }
    m_aborted = false;
    m_playerClosed.reset();
    startButton->setEnabled(false);
    cancelButton->setEnabled(true);
    sizeLabel->clear();
    statusLabel->setText(tr("正在获取升级信息..."));

    // Before the list, whose names are checked inside it.
    if (!checkDownloadFolder()) {
        endJobWith(DownloadFailedText);
        return;
    }
    std::vector<UpgradeEntry> plan;
    if (!fetchUpgradeList(plan)) {
        endJobWith(QT_TR_NOOP("获取升级信息失败，未能升级。"));
        return;
    }
    if (plan.empty()) {
        endJobWith(QT_TR_NOOP("您现在用的是最新的了，不用升级。"));
        return;
    }
    if (!downloadFiles(plan)) {
        endJobWith(DownloadFailedText);
        return;
    }
    statusLabel->setText(tr("正在更新文件..."));
    if (!installFiles(plan)) {
        endJobWith(QT_TR_NOOP("更新文件出错，未能完全升级。"));
        return;
    }
    if (plan.size() == 1 && plan.front().name == UpgradeFile::Updater) {
        statusLabel->setText(tr("准备更新智能升级程序本身！"));
        showMessage(QT_TR_NOOP("        准备更新智能升级程序本身，请从主程序中再次运行\x0c\n智能升级程序，这样才能升级其他数据！"));
    } else {
        statusLabel->setText(tr("升级完成！"));
        showMessage(QT_TR_NOOP("祝贺您，升级成功！"));
    }
    if (!m_aborted)
        startPlayer();
    startButton->setEnabled(true);
    cancelButton->setEnabled(false);
    close();
}

bool UpdaterWindow::fetchUpgradeList(std::vector<UpgradeEntry>& plan)
{
    // A list that did not come whole, from a server that failed, stayed
    // silent or has none, is a failure as the data index's is: only a list
    // that came can say there is nothing newer. So is an abort.
    std::string text;
    try {
        text = fetchText(m_baseUrl + "update.inf", m_limits.upgradeList);
    } catch (const std::exception&) {
        return false;
    }
    if (m_aborted || !isPlainData(text))
        return false;
    try {
        const std::vector<UpgradeEntry> entries = readUpgradeList(text);
        // One name that could land outside the application folder, or in
        // place of a link, and nothing of the list is trusted.
        // So is a list that names a file in a folder Qt or GStreamer loads
        // plugins from.
        for (const UpgradeEntry& entry : entries)
            if (!isSafeInstallTarget(m_dataDir, entry.name) || !isSafeInstallTarget(m_dataDir / DownloadFolderName, entry.name)
                || m_codeRule.refusesName(entry.name))
                return false;
        const ProfileFile settings(m_dataDir / Settings::FileName);
        plan = planUpgrade(entries, [&settings](const std::string& name, const std::string& defaultVersion) {
            return settings.readString(Settings::Ver, name, defaultVersion);
        });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool UpdaterWindow::downloadFiles(const std::vector<UpgradeEntry>& plan)
{
    const bool secureServer = QString::fromStdString(m_baseUrl).startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    for (const UpgradeEntry& entry : plan) {
        statusLabel->setText(tr("正在下载文件(%1)...").arg(Gb18030Codec::toUnicode(entry.name)));
        if (!downloadFile(entry, secureServer))
            return false;
        if (m_aborted)
            return false;
    }
    statusLabel->clear();
    return true;
}

bool UpdaterWindow::downloadFile(const UpgradeEntry& entry, bool secureServer)
{
    // Code runs as the user: it comes only from a server whose certificate
    // was checked, known by its name before it is fetched and by its first
    // bytes after.
    if (!m_codeRule.mayFetch(entry.name, installsProgram(m_dataDir, entry.name), secureServer))
        return false;
    const std::filesystem::path path = m_dataDir / DownloadFolderName / std::filesystem::path(entry.name);
    try {
        // Checked after each folder it makes: a link may have appeared.
        std::filesystem::create_directories(path.parent_path());
        if (!isSafeDownloadTarget(m_dataDir, entry.name))
            return false;
        fetchToFile(m_baseUrl + entry.name, path, m_limits.upgradeFile);
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<FileHead> downloaded = readFileHead(path);
    const std::optional<FileHead> replaced = readFileHead(m_dataDir / std::filesystem::path(entry.name));
    const bool replacesElf = replaced && startsAsElf(replaced->bytes);
    if (downloaded && m_codeRule.acceptsBody(entry.name, downloaded->bytes, downloaded->size, replacesElf, secureServer))
        return true;
    // Not kept even where nothing loads it from.
    std::error_code ignored;
    if (isSafeDownloadTarget(m_dataDir, entry.name))
        std::filesystem::remove(path, ignored);
    return false;
}

bool UpdaterWindow::checkDownloadFolder()
{
    // Made when the window opened; made here when it went since.
    std::error_code ignored;
    std::filesystem::create_directory(m_dataDir / DownloadFolderName, ignored);
    if (isOwnSubfolder(m_dataDir, DownloadFolderName))
        return true;
    showText(tr(DownloadFolderRefusedText).arg(displayPath(m_dataDir / DownloadFolderName)));
    return false;
}

bool UpdaterWindow::installFiles(const std::vector<UpgradeEntry>& plan)
{
    progressBar->setMaximum(static_cast<int>(plan.size()));
    progressBar->setValue(0);
    bool result = true;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const UpgradeEntry& entry = plan[i];
        progressBar->setValue(static_cast<int>(i));
        if (entry.name == UpgradeFile::Updater) {
            // Never over the running program: the player installs it.
            ProfileFile(m_dataDir / Settings::FileName)
                .writeString(Settings::Update, Settings::WaitingUpdaterVersion, entry.version);
            result = true;
            break;
        }
        result = installFile(entry);
        if (result) {
            std::error_code ignored;
            if (isSafeDownloadTarget(m_dataDir, entry.name))
                std::filesystem::remove(m_dataDir / DownloadFolderName / std::filesystem::path(entry.name), ignored);
            ProfileFile(m_dataDir / Settings::FileName).writeString(Settings::Ver, entry.name, entry.version);
            continue;
        }
        const QString question = tr("更新文件(%1)出错，还继续吗？").arg(Gb18030Codec::toUnicode(entry.name));
        if (m_dialogs.messageBox(nullptr, question, tr("提示"), MessageButtons::YesNoDefaultNo,
                                 MessageIcon::Question)
            != MessageResult::Yes)
            break;
    }
    progressBar->setValue(progressBar->maximum());
    return result;
}

bool UpdaterWindow::installFile(const UpgradeEntry& entry)
{
    const std::filesystem::path downloaded = m_dataDir / DownloadFolderName / std::filesystem::path(entry.name);
    const std::filesystem::path target = m_dataDir / std::filesystem::path(entry.name);
    // The links and folders may have changed since the list was checked.
    if (!isSafeInstallTarget(m_dataDir, entry.name) || !isSafeDownloadTarget(m_dataDir, entry.name))
        return false;
    if (entry.name == UpgradeFile::Tree) {
        if (!closePlayerForInstall())
            return false;
        // An unreadable download ends the job with the error box.
        return mergeTreeFile(m_dataDir, splitLines(readTextFile(downloaded)));
    }
    if (entry.name == UpgradeFile::Records) {
        if (!closePlayerForInstall())
            return false;
        return mergeRecordFile(downloaded, target);
    }
    const bool player = entry.name == UpgradeFile::Player;
    if (player && !closePlayerForInstall())
        return false;
    try {
        const std::string bytes = readTextFile(downloaded);
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        return !error && replaceFileAtomically(target, bytes, player);
    } catch (const std::exception&) {
        return false;
    }
}

bool UpdaterWindow::closePlayerForInstall()
{
    if (m_aborted)
        return false;
    if (!m_playerClosed)
        m_playerClosed = closePlayer();
    return *m_playerClosed && !m_aborted;
}

void UpdaterWindow::updateStationDataOnline()
{
    if (m_baseUrl.empty()) {
        showMessage(QT_TR_NOOP("请选择升级服务器"));
        return;
    }
    m_aborted = false;
    startButton->setEnabled(false);
    cancelButton->setEnabled(true);
    statusLabel->setText(tr("正在获取电台更新信息......"));

    std::vector<std::string> index;
    bool indexRead = false;
    try {
        const std::string text = fetchText(m_baseUrl + "newdata.inf", m_limits.dataIndex);
        indexRead = isPlainData(text) && !m_aborted;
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
    statusLabel->setText(tr("正在下载数据......"));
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

    statusLabel->setText(tr("正在更新数据......"));
    statusLabel->repaint();
    // After an abort, or when a player refused to close, a player may still
    // run, and it writes its tree when it closes.
    if (!checkStationFiles() || !closePlayer() || m_aborted) {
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
        showText(tr("电台数据 %1 已更新，播放器已用它们重新启动。\n%2 获取出错，没有更新，下次更新时会再次获取。")
                     .arg(joinedVersions(installedVersions), joinedVersions(failed)));
        return;
    }
    statusLabel->setText(tr("更新完成！"));
    showMessage(QT_TR_NOOP("恭喜您，更新电台数据成功！"));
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
        text = fetchText(m_baseUrl + version + ".txt", m_limits.stationText);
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
    const QString fileName = m_dialogs.openFileName(this, QString(), QFile::decodeName(m_dataDir.c_str()), QString());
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
            showMessage(QT_TR_NOOP("您选择的文件的数据格式不正确"));
            return;
        }
        // Closing the window aborts the wait; the player may still run then,
        // as it does when it refused to close.
        if (!checkStationFiles() || !closePlayer() || m_aborted) {
            endJobWith(QT_TR_NOOP("更新出错"));
            return;
        }
        convertStationText(lines);
        statusLabel->setText(tr("更新完毕"));
        showMessage(QT_TR_NOOP("更新成功！"));
        if (!m_aborted)
            startPlayer();
    } catch (const std::exception&) {
        endJobWith(QT_TR_NOOP("更新出错"));
        return;
    }
    startButton->setEnabled(true);
    close();
}

bool UpdaterWindow::checkStationFiles()
{
    // The records and the tree are replaced whole: through a link that
    // would put a file in place of the link, or write where it leads.
    for (const char* name : {UpgradeFile::Records, UpgradeFile::Tree}) {
        if (!isSafeInstallTarget(m_dataDir, name)) {
            showText(tr(StationFileRefusedText).arg(displayPath(m_dataDir / name)));
            return false;
        }
    }
    return true;
}

void UpdaterWindow::convertStationText(const std::vector<std::string>& lines)
{
    // Each pass reports every line or node: the window repaints and takes
    // clicks at each thousandth of a pass, however long the text, and an
    // abort clicked then ends the conversion before the tree is written.
    int shownStep = -1;
    ::convertStationText(m_dataDir, lines, [this, &shownStep](int position, int maximum) {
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
    statusLabel->setText(tr(status));
    startButton->setEnabled(true);
    cancelButton->setEnabled(false);
}

void UpdaterWindow::showMessage(const char* text)
{
    showText(tr(text));
}

void UpdaterWindow::showText(const QString& text)
{
    m_dialogs.messageBox(this, text, tr(UpdaterTitle), MessageButtons::Ok, MessageIcon::None);
}
