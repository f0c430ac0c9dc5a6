/*
 * Runs a program upgrade as a chain of callbacks: fetch the list, plan the newer entries, download
 * them all into the download folder, then install them one by one. Steps report through a Next
 * function taking true or false. Installing starts only after every planned file has been
 * downloaded, so a failed download leaves the installed files as they were. Both stages walk
 * m_plan by index, so it must not change once they start. Paths are checked when the list is read
 * and again before each download and install, since links can change in between.
 */
#include "updater/ProgramUpgrade.h"

#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"
#include "common/stationdata/StationConversion.h"
#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/text/TextLines.h"
#include "platform/WholeFile.h"
#include "updater/PlainData.h"
#include "updater/RecordMerge.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <fstream>

namespace {

// QT_TRANSLATE_NOOP only marks the literal for extraction under the given context; the constant
// itself stays untranslated, and the text is looked up where it is shown.
const char* const PackagedProgramText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "本程序是为这台电脑的所有用户安装的，由系统的软件包管理器升级。");
const char* const DownloadFailedText = QT_TRANSLATE_NOOP("UpdaterWindow", "下载文件出错，升级失败。");
const char* const LinkRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "%1 是指向别处的链接，升级程序不跟随它，没有升级任何文件。");
const char* const DownloadFolderRefusedText =
    QT_TRANSLATE_NOOP("UpdaterWindow", "下载文件夹 %1 是指向别处的链接或不是文件夹，升级程序没有在其中写入或删除任何文件。");

QString displayPath(const std::filesystem::path& path)
{
    // Paths are decoded with the file system's encoding, unlike the names in the list, which are
    // shown through Gb18030Codec.
    return QFile::decodeName(path.c_str());
}

// A file's first bytes, as many as an ELF header has, and its size.
struct FileHead {
    std::string bytes;
    // The size of the whole file, which can be far larger than bytes.size().
    std::uintmax_t size = 0;
};

// Gives nothing for a path that is missing, not a regular file or unreadable, so callers must
// treat that apart from an empty file, which gives empty bytes and size 0.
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
    // A file shorter than ElfHeadSize sets the end and fail bits but not the bad bit, so it is no
    // error; gcount() then cuts the buffer to what was really read.
    if (in.bad())
        return std::nullopt;
    head.bytes.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

} // namespace

ProgramUpgrade::ProgramUpgrade(UpdaterJobContext context, const UpgradeCodeRule& codeRule, bool systemInstall)
    : UpdaterJob(std::move(context)), m_codeRule(codeRule), m_systemInstall(systemInstall)
{
}

// Every way out must finish the job. The first two refusals come before setRunning(true, true) and
// finish with end(); later ones go through the endJob functions or reportInstalled().
void ProgramUpgrade::run()
{
    if (m_systemInstall) {
        m_host.showStatus(tr(PackagedProgramText));
        showMessage(PackagedProgramText, [this] { end(); });
        return;
    }
    if (m_baseUrl.empty()) {
        showMessage(QT_TR_NOOP("请选择升级服务器"), [this] { end(); });
        return;
    }
    m_host.setRunning(true, true);
    m_host.clearTransferSize();
    m_host.showStatus(tr("正在获取升级信息..."));

    // Before the list, whose names are checked inside it.
    if (!checkDownloadFolder([this] { endJobWith(DownloadFailedText); }))
        return;
    fetchUpgradeList([this](bool fetched) {
        // Tested before the general failure, because only this message can name the link.
        // m_refusedLink stays empty when the fetch failed or the name was refused with no link on
        // its path.
        if (!fetched && !m_refusedLink.empty()) {
            endJobWithText(tr(LinkRefusedText).arg(displayPath(m_refusedLink)));
            return;
        }
        if (!fetched) {
            endJobWith(QT_TR_NOOP("获取升级信息失败，未能升级。"));
            return;
        }
        // Reached only when a list did arrive, so an empty plan really means that nothing in it is
        // newer.
        if (m_plan.empty()) {
            endJobWith(QT_TR_NOOP("您现在用的是最新的了，不用升级。"));
            return;
        }
        downloadFiles(0, [this](bool downloaded) {
            if (!downloaded) {
                endJobWith(DownloadFailedText);
                return;
            }
            m_host.showStatus(tr("正在更新文件..."));
            m_host.showProgress(0, static_cast<int>(m_plan.size()));
            installFiles(0, [this](bool installed) { reportInstalled(installed); });
        });
    });
}

void ProgramUpgrade::reportInstalled(bool installed)
{
    if (!installed) {
        endJobWith(QT_TR_NOOP("更新文件出错，未能完全升级。"));
        return;
    }
    // planUpgrade returns a newer updater as the only entry, so a plan of one with this name means
    // that nothing has been replaced yet and other files must wait for another run.
    if (m_plan.size() == 1 && m_plan.front().name == UpgradeFile::Updater) {
        m_host.showStatus(tr("准备更新智能升级程序本身！"));
        showMessage(QT_TR_NOOP("        准备更新智能升级程序本身，请从主程序中再次运行\x0c\n智能升级程序，这样才能升级其他数据！"),
                    [this] { complete(); });
    } else {
        m_host.showStatus(tr("升级完成！"));
        showMessage(QT_TR_NOOP("祝贺您，升级成功！"), [this] { complete(); });
    }
}

void ProgramUpgrade::fetchUpgradeList(Next next)
{
    // A list that did not come whole, from a server that failed, stayed
    // silent or has none, is a failure as the data index's is: only a list
    // that came can say there is nothing newer. So is an abort.
    fetchText(m_baseUrl + "update.inf", m_context.limits.upgradeList, [this, next](const HttpResult& result) {
        if (!result.succeeded() || m_host.aborted()) {
            reportCause(result.error);
            next(false);
            return;
        }
        next(readUpgradeList(result.body.toStdString()));
    });
}

bool ProgramUpgrade::readUpgradeList(const std::string& text)
{
    // Stops an HTML page sent in place of a missing list from being parsed as entries. An empty
    // body counts as data and leads to an empty plan, not to a failure.
    if (!isPlainData(text))
        return false;
    try {
        // The :: is needed: inside the class the plain name finds this member function, which
        // hides the free function that parses the text.
        const std::vector<UpgradeEntry> entries = ::readUpgradeList(text);
        // One name that could land outside the application folder, or in
        // place of a link, and nothing of the list is trusted.
        // So is a list that names a file in a folder Qt or GStreamer loads
        // plugins from.
        const std::filesystem::path downloads = m_dataDir / DownloadFolderName;
        // All entries are checked, not just the newer ones, and before m_plan is set, so one
        // refused name leaves nothing to download. Each name must suit both places it will be
        // written to: the application folder and the download folder.
        for (const UpgradeEntry& entry : entries) {
            if (!isSafeInstallTarget(m_dataDir, entry.name) || !isSafeInstallTarget(downloads, entry.name)
                || m_codeRule.refusesName(entry.name)) {
                // A link is never followed; the user is told which one it is.
                m_refusedLink = firstLinkOf(m_dataDir, entry.name);
                if (m_refusedLink.empty())
                    m_refusedLink = firstLinkOf(downloads, entry.name);
                return false;
            }
        }
        const ProfileFile settings(m_dataDir / Settings::FileName);
        // Versions come from the section that installFiles() writes after each success, which is
        // what keeps an installed file out of the next plan.
        m_plan = planUpgrade(entries, [&settings](const std::string& name, const std::string& defaultVersion) {
            return settings.readString(Settings::Ver, name, defaultVersion);
        });
    } catch (const std::exception& failed) {
        reportCause(failed.what());
        return false;
    }
    return true;
}

// Handles the entry at from and calls itself with from + 1 out of the download's callback; a plan
// of two runs with 0, 1 and 2, the last only reporting success. The first failure or an abort ends
// the chain.
void ProgramUpgrade::downloadFiles(std::size_t from, Next next)
{
    if (from == m_plan.size()) {
        m_host.showStatus(QString());
        next(true);
        return;
    }
    const UpgradeEntry& entry = m_plan[from];
    // The name is converted for display only; the URL and the path are built from its bytes as
    // they stand.
    m_host.showStatus(tr("正在下载文件(%1)...").arg(Gb18030Codec::toUnicode(entry.name)));
    const bool secureServer = QString::fromStdString(m_baseUrl).startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    downloadFile(entry, secureServer, [this, from, next](bool downloaded) {
        if (!downloaded || m_host.aborted()) {
            next(false);
            return;
        }
        downloadFiles(from + 1, next);
    });
}

void ProgramUpgrade::downloadFile(const UpgradeEntry& entry, bool secureServer, Next next)
{
    // Code runs as the user: it comes only from a server whose certificate
    // was checked, known by its name before it is fetched and by its first
    // bytes after.
    if (!m_codeRule.mayFetch(entry.name, installsProgram(m_dataDir, entry.name), secureServer)) {
        next(false);
        return;
    }
    // The name's folders are repeated below the download folder, so "docs/help.html" needs a
    // "docs" there before the transfer can write.
    const std::filesystem::path path = m_dataDir / DownloadFolderName / std::filesystem::path(entry.name);
    try {
        // Checked after each folder it makes: a link may have appeared.
        std::filesystem::create_directories(path.parent_path());
    } catch (const std::exception& failed) {
        reportCause(failed.what());
        next(false);
        return;
    }
    if (!isSafeDownloadTarget(m_dataDir, entry.name)) {
        next(false);
        return;
    }
    // The name is appended directly, so m_baseUrl must already end with its separator. The
    // callback captures copies of entry and path, as it runs after this function has returned.
    fetchToFile(m_baseUrl + entry.name, path, m_context.limits.upgradeFile,
                [this, entry, path, secureServer, next](std::exception_ptr error) {
                    reportCause(error);
                    next(!error && keepDownloaded(entry, path, secureServer));
                });
}

// Judges a finished download by its first bytes and size, and by whether the file it would replace
// is an ELF program. A download whose head cannot be read is refused as well; a target that does
// not exist yet counts as no ELF.
bool ProgramUpgrade::keepDownloaded(const UpgradeEntry& entry, const std::filesystem::path& path, bool secureServer)
{
    const std::optional<FileHead> downloaded = readFileHead(path);
    const std::optional<FileHead> replaced = readFileHead(m_dataDir / std::filesystem::path(entry.name));
    const bool replacesElf = replaced && startsAsElf(replaced->bytes);
    if (downloaded && m_codeRule.acceptsBody(entry.name, downloaded->bytes, downloaded->size, replacesElf, secureServer))
        return true;
    // Not kept even where nothing loads it from.
    std::error_code ignored;
    // Checked again before deleting, so that the removal does not pass through a folder that has
    // become a link.
    if (isSafeDownloadTarget(m_dataDir, entry.name))
        std::filesystem::remove(path, ignored);
    return false;
}

bool ProgramUpgrade::checkDownloadFolder(std::function<void()> refused)
{
    // Made when the window opened; made here when it went since.
    std::error_code ignored;
    // The error can be ignored because isOwnSubfolder() decides: it looks at what is there now,
    // whether the folder was just made, existed before or could not be made.
    std::filesystem::create_directory(m_dataDir / DownloadFolderName, ignored);
    if (isOwnSubfolder(m_dataDir, DownloadFolderName))
        return true;
    tell(tr(DownloadFolderRefusedText).arg(displayPath(m_dataDir / DownloadFolderName)), std::move(refused));
    return false;
}

// Works like downloadFiles(), but a failed file need not end the chain: the user is asked, and
// goes on with the next entry or stops with false. For three files progress shows 0, 1 and 2 of 3,
// then 3 of 3.
void ProgramUpgrade::installFiles(std::size_t from, Next next)
{
    const int count = static_cast<int>(m_plan.size());
    if (from == m_plan.size()) {
        m_host.showProgress(count, count);
        next(m_installed);
        return;
    }
    const UpgradeEntry& entry = m_plan[from];
    m_host.showProgress(static_cast<int>(from), count);
    // The download stays in its folder and only the waiting version is noted, under
    // Settings::Update and not under Settings::Ver, since the new updater is not installed yet.
    if (entry.name == UpgradeFile::Updater) {
        // Never over the running program: the player installs it.
        ProfileFile(m_dataDir / Settings::FileName)
            .writeString(Settings::Update, Settings::WaitingUpdaterVersion, entry.version);
        m_host.showProgress(count, count);
        next(true);
        return;
    }
    installFile(entry, [this, from, next, count](bool installed) {
        m_installed = installed;
        const UpgradeEntry& installing = m_plan[from];
        // The version is recorded only after the file is in place. A file that failed keeps its
        // old version and so is offered again by the next upgrade.
        if (installed) {
            std::error_code ignored;
            if (isSafeDownloadTarget(m_dataDir, installing.name))
                std::filesystem::remove(m_dataDir / DownloadFolderName / std::filesystem::path(installing.name), ignored);
            ProfileFile(m_dataDir / Settings::FileName).writeString(Settings::Ver, installing.name, installing.version);
        } else {
            ask(tr("更新文件(%1)出错，还继续吗？").arg(Gb18030Codec::toUnicode(installing.name)),
                [this, from, next, count](bool goOn) {
                    if (!goOn) {
                        m_host.showProgress(count, count);
                        next(false);
                        return;
                    }
                    installFiles(from + 1, next);
                });
            return;
        }
        installFiles(from + 1, next);
    });
}

void ProgramUpgrade::installFile(const UpgradeEntry& entry, Next next)
{
    const std::filesystem::path downloaded = m_dataDir / DownloadFolderName / std::filesystem::path(entry.name);
    const std::filesystem::path target = m_dataDir / std::filesystem::path(entry.name);
    // The links and folders may have changed since the list was checked.
    if (!isSafeInstallTarget(m_dataDir, entry.name) || !isSafeDownloadTarget(m_dataDir, entry.name)) {
        next(false);
        return;
    }
    // Only these three need the player closed. It saves its tree as it closes, so one still
    // running could later write its old data over the merged tree.
    const bool playerFile = entry.name == UpgradeFile::Tree || entry.name == UpgradeFile::Records
                            || entry.name == UpgradeFile::Player;
    if (!playerFile) {
        next(replaceFile(entry, downloaded, target));
        return;
    }
    closePlayerForInstall([this, entry, downloaded, target, next](bool closed) {
        if (!closed) {
            next(false);
            return;
        }
        // The tree and the records are merged with what is installed, where other files are
        // replaced whole.
        if (entry.name == UpgradeFile::Tree) {
            // An unreadable download ends the job with the error box.
            const std::vector<std::string> lines = splitLines(readWholeFile(downloaded));
            next(succeeds([&] { mergeTreeText(m_dataDir, lines); }));
            return;
        }
        if (entry.name == UpgradeFile::Records) {
            next(succeeds([&] { installMergedRecords(downloaded, target); }));
            return;
        }
        next(replaceFile(entry, downloaded, target));
    });
}

// Turns an exception from install into false and passes its text to reportCause(), so a failed
// file leads to the question in installFiles() and does not end the job.
bool ProgramUpgrade::succeeds(const std::function<void()>& install)
{
    try {
        install();
        return true;
    } catch (const std::exception& failed) {
        reportCause(failed.what());
        return false;
    }
}

bool ProgramUpgrade::replaceFile(const UpgradeEntry& entry, const std::filesystem::path& downloaded,
                                 const std::filesystem::path& target)
{
    return succeeds([&] {
        // The whole download is read before the target is touched, so a read error leaves the
        // installed file unchanged.
        const std::string bytes = readWholeFile(downloaded);
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        if (error)
            throw FileCreateError(target.parent_path(), error.value());
        // errno must be read straight after the failed call; any call put in between could
        // overwrite the reason.
        if (!replaceFileAtomically(target, bytes, entry.name == UpgradeFile::Player))
            throw FileCreateError(target, errno);
    });
}

// Asks the player to close at most once per run and keeps the answer for later files. With both
// the tree and the player in the plan, a refusal at the first makes the second fail without
// another request.
void ProgramUpgrade::closePlayerForInstall(Next next)
{
    if (m_host.aborted()) {
        next(false);
        return;
    }
    // Tests whether there is an answer yet, not what it was; the dereference below gives the
    // answer. The abort is checked afresh, so an earlier yes does not outlast it.
    if (m_playerClosed) {
        next(*m_playerClosed && !m_host.aborted());
        return;
    }
    closePlayer([this, next](bool closed) {
        m_playerClosed = closed;
        next(closed && !m_host.aborted());
    });
}
