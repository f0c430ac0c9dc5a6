/*
 * Runs the updater window around one job at a time. FormCreate chooses the start button's handler
 * by mode; a click passes through RunJob, which calls that handler in the same call stack while
 * nested event loops keep the window answering. AbortJob does not stop the job's code: it
 * disconnects the client and sets FAborted, which the jobs check before they unwind by themselves.
 * Whichever comes last, the close or the job's end, emits Finished, so the program does not end
 * under a running job.
 */
#include "UpdateFormU.h"

#include "Dialogs.h"
#include "Gb18030Codec.h"
#include "HttpFetch.h"
#include "ProfileFile.h"
#include "ServerList.h"
#include "ServerListView.h"
#include "SettingsKeys.h"
#include "SizeText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <optional>

const char* const UpdaterTitle = "云雀星智能升级程序";

namespace {

const char* const ChooseServerText = "请选择升级服务器";

// The progress bar takes an int: a negative size becomes 0, and 3000000000 becomes 2147483647.
int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}

QString FromData(const std::string& bytes)
{
    return Gb18030Codec::ToUnicode(bytes);
}

} // namespace

TupdateForm::TupdateForm(std::filesystem::path appDir, const QStringList& arguments, IDialogs& dialogs,
                         QWidget* parent)
    : QWidget(parent), FAppDir(std::move(appDir)), FDialogs(dialogs), FPlayer(FAppDir),
      FMode(ModeFromArguments(arguments))
{
    CreateControls();
    connect(&FHttp, &HttpClient::WorkBegin, this, &TupdateForm::HTTPWorkBegin);
    connect(&FHttp, &HttpClient::Work, this, &TupdateForm::HTTPWork);
    connect(&FHttp, &HttpClient::WorkEnd, this, &TupdateForm::HTTPWorkEnd);
    FormCreate();
    // Last, because the import layout has changed the window's height by now.
    CentreOnDesktop();
}

TupdateForm::~TupdateForm() = default;

void TupdateForm::FormCreate()
{
    FAborted = false;
    posLbl->clear();
    nameLbl->clear();
    if (FMode == UpdateMode::Online) {
        startBtn->setText(QStringLiteral("更新"));
        setWindowTitle(windowTitle() + QStringLiteral(" - 在线更新电台数据"));
        FStartHandler = &TupdateForm::OnlineDataUpdate;
    } else if (FMode == UpdateMode::Import) {
        startBtn->setText(QStringLiteral("选择文件"));
        setWindowTitle(windowTitle() + QStringLiteral(" - 用本地文件更新数据"));
        FStartHandler = &TupdateForm::ImportDataFile;
        ApplyImportLayout();
    }
    LoadServerList();
    // Downloads go here; when it cannot be made, saving them reports it.
    std::error_code ignored;
    std::filesystem::create_directory(FAppDir / "temp", ignored);
}

void TupdateForm::LoadServerList()
{
    std::optional<std::vector<ServerRow>> rows;
    try {
        rows = ReadServerList(FAppDir / "slist.dat");
    } catch (const std::exception& error) {
        ShowErrorBox(FDialogs, this, QString::fromUtf8(error.what()));
    }
    ListView->clear();
    // The default row stands in when there is no list, not when the list is empty.
    for (const ServerRow& row : rows.value_or(std::vector<ServerRow>{DefaultServerRow()})) {
        auto* item = new QTreeWidgetItem(ListView, {FromData(row.Caption), FromData(row.BaseUrl)});
        // The raw bytes are kept beside the decoded text, so FBaseUrl stays in the data code page.
        item->setData(1, Qt::UserRole, QByteArray::fromStdString(row.BaseUrl));
    }
}

void TupdateForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as a restore from minimised, must not put the saved choice back
    // over the user's.
    if (!event->spontaneous())
        FormShow();
}

void TupdateForm::FormShow()
{
    const int index = ProfileFile(FAppDir / Settings::FileName)
                          .ReadInteger(Settings::Update, Settings::SelectIndex, 0);
    // The saved index may come from a longer list; out of range, no row is chosen and FBaseUrl is
    // left as it is.
    if (index >= 0 && index < ListView->topLevelItemCount()) {
        ListView->SelectRow(index);
        ListViewClick();
    }
}

void TupdateForm::ListViewClick()
{
    // The list is hidden in this mode, and a server address must not appear as the status.
    if (FMode == UpdateMode::Import)
        return;
    const int row = ListView->SelectedRow();
    if (row >= 0) {
        FBaseUrl = ListView->topLevelItem(row)->data(1, Qt::UserRole).toByteArray().toStdString();
        nameLbl->setText(FromData(FBaseUrl));
    } else {
        FBaseUrl.clear();
        nameLbl->setText(QString::fromUtf8(ChooseServerText));
    }
}

void TupdateForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
    FClosed = true;
    // With a job still in the call stack, RunJob emits the signal once the job returns. The window
    // closes even if the user declines the abort.
    if (!FJobRunning)
        Q_EMIT Finished();
}

void TupdateForm::FormClose()
{
    cancelBtnClick();
    const int row = ListView->SelectedRow();
    if (row < 0)
        return;
    try {
        ProfileFile(FAppDir / Settings::FileName)
            .WriteInteger(Settings::Update, Settings::SelectIndex, row);
    } catch (const std::exception& error) {
        ShowErrorBox(FDialogs, this, QString::fromUtf8(error.what()));
    }
}

void TupdateForm::startBtnPressed()
{
    RunJob([this] { (this->*FStartHandler)(); });
}

bool TupdateForm::RunJob(const std::function<void()>& job)
{
    // After an abort the start button is enabled while the job still winds
    // down in our call stack; a click then must not start a job inside it.
    if (FJobRunning)
        return false;
    FJobRunning = true;
    try {
        job();
    } catch (const std::exception& error) {
        startBtn->setEnabled(true);
        cancelBtn->setEnabled(false);
        ShowErrorBox(FDialogs, this, QString::fromUtf8(error.what()));
    }
    // Cleared after the error box, so no click can start a job while that box is open.
    FJobRunning = false;
    if (FClosed)
        Q_EMIT Finished();
    return true;
}

void TupdateForm::cancelBtnClick()
{
    // An enabled start button means there is nothing to abort, so closing an idle window asks
    // nothing.
    if (startBtn->isEnabled())
        return;
    if (FDialogs.MessageBox(nullptr, QStringLiteral("升级未完成，真的要中止吗？"), QStringLiteral("提示"),
                            MsgButtons::YesNo, MsgIcon::Question)
        != MsgResult::Yes)
        return;
    AbortJob();
}

void TupdateForm::AbortJob()
{
    FHttp.Disconnect();
    FAborted = true;
    startBtn->setEnabled(true);
    cancelBtn->setEnabled(false);
    nameLbl->setText(QStringLiteral("用户中止"));
}

void TupdateForm::Terminate()
{
    // Once aborted, the start button is enabled, and the close below passes cancelBtnClick without
    // its question.
    if (!startBtn->isEnabled())
        AbortJob();
    // A dialog's own event loop would keep the job, and so the program, from
    // ending; rejected, it answers as if cancelled.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    close();
}

std::string TupdateForm::FetchText(const std::string& url)
{
    return ::FetchText(FHttp, FromData(url));
}

void TupdateForm::FetchToFile(const std::string& url, const std::filesystem::path& path)
{
    ::FetchToFile(FHttp, FromData(url), path);
}

void TupdateForm::HTTPWorkBegin(qint64 total)
{
    ProgressBar1->setValue(0);
    // A maximum of 0 turns the bar into a busy indicator, as its range is then 0 to 0.
    ProgressBar1->setMaximum(ClampToInt(total));
}

void TupdateForm::HTTPWork(qint64 count)
{
    ProgressBar1->setValue(ClampToInt(count));
    posLbl->setText(TransferSizeText(count, ProgressBar1->maximum()));
}

void TupdateForm::HTTPWorkEnd()
{
    ProgressBar1->setValue(0);
    posLbl->clear();
}

bool TupdateForm::ClosePlayer()
{
    // A function and not a value, so that an abort clicked during the wait is seen.
    return FPlayer.Close([this] { return FAborted; });
}

void TupdateForm::StartPlayer()
{
    FPlayer.Start();
}
