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

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <fstream>
#include <sstream>

namespace {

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

    // An abort ends the job as a failed download does: nothing converted,
    // the installed version left as it is.
    const char* const dataFailed = "获取数据出错，更新数据失败！";
    std::vector<std::string> collected;
    DataFilePlan plan;
    if (!index.empty()) {
        ProfileFile settings(FAppDir / Settings::FileName);
        plan = PlanDataFiles(index, settings.ReadString(Settings::Ver, Settings::DataVersion,
                                                        DefaultDataVersion));
        nameLbl->setText(QStringLiteral("正在下载数据......"));
        for (const std::string& version : plan.Versions) {
            try {
                for (std::string& line : SplitLines(FetchText(FBaseUrl + version + ".txt")))
                    collected.push_back(std::move(line));
            } catch (const std::exception&) {
                // A file that cannot be fetched is left out; its version still counts.
            }
            if (FAborted) {
                EndJobWith(dataFailed);
                return;
            }
        }
    }
    posLbl->clear();
    for (const std::string& line : collected) {
        if (!IsPlainData(line)) {
            EndJobWith(dataFailed);
            return;
        }
    }
    if (collected.empty()) {
        EndJobWith("您现在用的已经是最新的啦，不用升级了！");
        return;
    }

    nameLbl->setText(QStringLiteral("正在更新数据......"));
    nameLbl->repaint();
    ClosePlayer();
    // After an abort the player may still run, and it writes its tree when it closes.
    if (FAborted) {
        EndJobWith("更新数据出错！");
        return;
    }
    try {
        ConvertStationText(collected);
        ProfileFile(FAppDir / Settings::FileName)
            .WriteString(Settings::Ver, Settings::DataVersion, plan.Newest);
        nameLbl->setText(QStringLiteral("更新完成！"));
        ShowMessage("恭喜您，更新电台数据成功！");
        StartPlayer();
    } catch (const std::exception&) {
        EndJobWith("更新数据出错！");
        return;
    }
    startBtn->setEnabled(true);
    cancelBtn->setEnabled(false);
    close();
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
        ClosePlayer();
        // Closing the window aborts the wait; the player may still run then.
        if (FAborted) {
            EndJobWith("更新出错");
            return;
        }
        ConvertStationText(lines);
        nameLbl->setText(QStringLiteral("更新完毕"));
        ShowMessage("更新成功！");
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
    ::ConvertStationText(FAppDir, lines, [this](int position, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(position);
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
