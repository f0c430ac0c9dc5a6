// The start button's jobs: program upgrade, online station data update and
// import of a station text file.

#include "UpdateFormU.h"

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
class EJobAborted : public std::runtime_error {
public:
    EJobAborted() : std::runtime_error("aborted") {}
};

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad())
        throw EFOpenError(path);
    return text.str();
}

} // namespace

void TupdateForm::startBtnClick()
{
}

void TupdateForm::OnlineDataUpdate()
{
    if (FBaseUrl.empty()) {
        ShowMessage("请选择升级服务器");
        return;
    }
    FAborted = false;
    startBtn->setEnabled(false);
    cancelBtn->setEnabled(true);
    nameLbl->setText(QStringLiteral("正在获取电台更新信息......"));

    std::vector<std::string> index;
    bool indexRead = false;
    try {
        const std::string text = FetchText(FBaseUrl + "newdata.inf");
        indexRead = IsPlainData(text) && !FAborted;
        index = SplitLines(text);
    } catch (const std::exception&) {
    }
    if (!indexRead) {
        EndJobWith("获取信息出错，更新数据失败！");
        return;
    }

    const std::string installed = ProfileFile(FAppDir / Settings::FileName)
                                      .ReadString(Settings::Ver, Settings::DataVersion, DefaultDataVersion);
    const DataFilePlan plan = PlanDataFiles(index, installed);
    if (plan.Versions.empty()) {
        EndJobWith("您现在用的已经是最新的啦，不用升级了！");
        return;
    }

    // A file that fails is left out and the files after it are still
    // fetched; the installed version stops before it, so the next update
    // fetches it again. An abort ends the job as a failed download does:
    // nothing converted, the installed version left as it is.
    const char* const dataFailed = "获取数据出错，更新数据失败！";
    nameLbl->setText(QStringLiteral("正在下载数据......"));
    std::vector<std::string> collected;
    std::vector<std::string> failed;
    for (const std::string& version : plan.Versions) {
        std::optional<std::vector<std::string>> lines = FetchDataFile(version);
        if (FAborted) {
            EndJobWith(dataFailed);
            return;
        }
        if (!lines) {
            failed.push_back(version);
            continue;
        }
        collected.insert(collected.end(), std::make_move_iterator(lines->begin()),
                         std::make_move_iterator(lines->end()));
    }
    posLbl->clear();
    if (collected.empty()) {
        EndJobWith(dataFailed);
        return;
    }

    nameLbl->setText(QStringLiteral("正在更新数据......"));
    nameLbl->repaint();
    // After an abort, or when a player refused to close, a player may still
    // run, and it writes its tree when it closes.
    if (!ClosePlayer() || FAborted) {
        EndJobWith("更新数据出错！");
        return;
    }
    try {
        ConvertStationText(collected);
        const std::string reached = VersionReached(installed, plan.Versions, failed);
        if (reached != installed)
            ProfileFile(FAppDir / Settings::FileName).WriteString(Settings::Ver, Settings::DataVersion, reached);
    } catch (const std::exception&) {
        EndJobWith("更新数据出错！");
        return;
    }
    if (!failed.empty()) {
        // What was fetched is installed; the player was closed for it.
        StartPlayer();
        EndJobWith(dataFailed);
        return;
    }
    nameLbl->setText(QStringLiteral("更新完成！"));
    ShowMessage("恭喜您，更新电台数据成功！");
    if (!FAborted)
        StartPlayer();
    startBtn->setEnabled(true);
    cancelBtn->setEnabled(false);
    close();
}

std::optional<std::vector<std::string>> TupdateForm::FetchDataFile(const std::string& version)
{
    std::string text;
    try {
        text = FetchText(FBaseUrl + version + ".txt");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<std::string> lines = SplitLines(text);
    // An error page, or a file with no station text: nothing of it to install.
    const bool hasText = std::any_of(lines.begin(), lines.end(),
                                     [](const std::string& line) { return !TrimBlanks(line).empty(); });
    if (!IsPlainData(text) || !hasText)
        return std::nullopt;
    return lines;
}

void TupdateForm::ImportDataFile()
{
    const QString fileName = FDialogs.OpenFileName(this, QString(), QFile::decodeName(FAppDir.c_str()), QString());
    if (fileName.isEmpty())
        return;
    FAborted = false;
    startBtn->setEnabled(false);
    try {
        const std::vector<std::string> lines = SplitLines(ReadTextFile(QFile::encodeName(fileName).toStdString()));
        if (lines.empty())
            throw std::runtime_error("empty station text");
        if (TrimBlanks(lines.front()) != TopNodeName) {
            startBtn->setEnabled(true);
            ShowMessage("您选择的文件的数据格式不正确");
            return;
        }
        // Closing the window aborts the wait; the player may still run then,
        // as it does when it refused to close.
        if (!ClosePlayer() || FAborted) {
            EndJobWith("更新出错");
            return;
        }
        ConvertStationText(lines);
        nameLbl->setText(QStringLiteral("更新完毕"));
        ShowMessage("更新成功！");
        if (!FAborted)
            StartPlayer();
    } catch (const std::exception&) {
        EndJobWith("更新出错");
        return;
    }
    startBtn->setEnabled(true);
    close();
}

void TupdateForm::ConvertStationText(const std::vector<std::string>& lines)
{
    // Each pass reports every line or node: the window repaints and takes
    // clicks at each thousandth of a pass, however long the text, and an
    // abort clicked then ends the conversion before the tree is written.
    int shownStep = -1;
    ::ConvertStationText(FAppDir, lines, [this, &shownStep](int position, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(position);
        const int step = maximum > 0 ? static_cast<int>(static_cast<qint64>(position) * 1000 / maximum) : 0;
        if (step != shownStep) {
            shownStep = step;
            QCoreApplication::processEvents();
        }
        if (FAborted)
            throw EJobAborted();
    });
}

void TupdateForm::EndJobWith(const char* status)
{
    nameLbl->setText(QString::fromUtf8(status));
    startBtn->setEnabled(true);
    cancelBtn->setEnabled(false);
}

void TupdateForm::ShowMessage(const char* text)
{
    FDialogs.MessageBox(this, QString::fromUtf8(text), QString::fromUtf8(UpdaterTitle), MsgButtons::Ok, MsgIcon::None);
}
