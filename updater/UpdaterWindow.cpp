#include "updater/UpdaterWindow.h"

#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"
#include "platform/DesignSize.h"
#include "platform/Dialogs.h"
#include "platform/Gb18030Codec.h"
#include "platform/LogCategories.h"
#include "updater/ServerList.h"
#include "updater/ServerListView.h"
#include "updater/SizeText.h"
#include "updater/UpdaterJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <optional>

const char* const UpdaterTitle = QT_TRANSLATE_NOOP("UpdaterWindow", "云雀星智能升级程序");

namespace {

const char* const ChooseServerText = QT_TRANSLATE_NOOP("UpdaterWindow", "请选择升级服务器");

// The client counts in 64 bits, a progress bar in int: 3000000000 becomes 2147483647 and -1
// becomes 0.
int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX));
}

QString fromData(const std::string& bytes)
{
    return Gb18030Codec::toUnicode(bytes);
}

// What a downloaded program or library must be built for: what this one is.
std::optional<ElfMachine> runningProgramMachine()
{
    QFile program(QCoreApplication::applicationFilePath());
    // Without a machine the code rule accepts no ELF body, so a failed open here blocks new
    // programs and libraries instead of letting them in unchecked.
    if (!program.open(QIODevice::ReadOnly))
        return std::nullopt;
    return elfMachineOf(program.read(ElfHeadSize).toStdString());
}

} // namespace

UpdaterWindow::UpdaterWindow(const ApplicationFolders& folders, const QStringList& arguments, Dialogs& dialogs,
                             QWidget* parent)
    : QWidget(parent), m_dataDir(folders.dataFolder), m_systemInstall(folders.isSystemInstall()), m_dialogs(dialogs),
      // The program ships no plugin folder (cmake/InstallLayout.cmake): none is open to an upgrade.
      m_codeRule(runningProgramMachine(), {}), m_player(folders.programFolder),
      m_mode(modeFromArguments(arguments))
{
    // createWindow appends to the title and relabels the button made here, and in import mode
    // shrinks the window, so centring comes last.
    createControls();
    connect(&m_http, &HttpClient::workBegin, this, &UpdaterWindow::onTransferBegin);
    connect(&m_http, &HttpClient::work, this, &UpdaterWindow::onTransferProgress);
    connect(&m_http, &HttpClient::workEnd, this, &UpdaterWindow::onTransferEnd);
    createWindow();
    centreOnDesktop();
}

UpdaterWindow::~UpdaterWindow() = default;

void UpdaterWindow::createWindow()
{
    m_aborted = false;
    m_sizeLabel->clear();
    m_statusLabel->clear();
    if (m_mode == UpdateMode::Online) {
        m_startButton->setText(tr("更新(&U)"));
        keepDesignWidth(*m_startButton, StartButtonWidth);
        setWindowTitle(windowTitle() + tr(" - 在线更新电台数据"));
        m_startHandler = &UpdaterWindow::updateStationDataOnline;
    } else if (m_mode == UpdateMode::Import) {
        m_startButton->setText(tr("选择文件(&F)"));
        keepDesignWidth(*m_startButton, StartButtonWidth);
        setWindowTitle(windowTitle() + tr(" - 用本地文件更新数据"));
        m_startHandler = &UpdaterWindow::importStationData;
        applyImportLayout();
    }
    loadServerList();
    // Downloads go here; when it cannot be made, saving them reports it.
    std::error_code ignored;
    std::filesystem::create_directory(m_dataDir / DownloadFolderName, ignored);
}

void UpdaterWindow::loadServerList()
{
    std::optional<std::vector<ServerRow>> rows;
    try {
        rows = readServerList(m_dataDir / "slist.dat");
    } catch (const std::exception& error) {
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
    }
    m_serverList->clear();
    // A failed read falls back to the one default server; a list that was read but holds no rows
    // stays empty.
    for (const ServerRow& row : rows.value_or(std::vector<ServerRow>{defaultServerRow()})) {
        auto* item = new QTreeWidgetItem(m_serverList, {fromData(row.caption), fromData(row.baseUrl)});
        // The raw bytes go along because column 1 holds decoded text; onServerListClick takes the
        // base URL from them without encoding it back.
        item->setData(1, Qt::UserRole, QByteArray::fromStdString(row.baseUrl));
    }
}

void UpdaterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as on restoring a minimised window, and must
    // not put the saved row back over the user's choice.
    if (!event->spontaneous())
        onShow();
}

void UpdaterWindow::onShow()
{
    const int index = ProfileFile(m_dataDir / Settings::FileName)
                          .readInteger(Settings::Update, Settings::SelectIndex, 0);
    // The saved index may not fit the list any more: with three servers, 3 is ignored and the base
    // URL stays empty.
    if (index >= 0 && index < m_serverList->topLevelItemCount()) {
        m_serverList->selectRow(index);
        onServerListClick();
    }
}

void UpdaterWindow::onServerListClick()
{
    if (m_mode == UpdateMode::Import)
        return;
    const int row = m_serverList->selectedRow();
    if (row >= 0) {
        m_baseUrl = m_serverList->topLevelItem(row)->data(1, Qt::UserRole).toByteArray().toStdString();
        m_statusLabel->setText(fromData(m_baseUrl));
    } else {
        m_baseUrl.clear();
        m_statusLabel->setText(tr(ChooseServerText));
    }
}

void UpdaterWindow::closeEvent(QCloseEvent* event)
{
    // The close goes ahead whatever the user answers in cancel: after a No the job runs on, and
    // endJob emits finished.
    saveState();
    event->accept();
    m_closed = true;
    if (!m_jobRunning)
        Q_EMIT finished();
}

void UpdaterWindow::saveState()
{
    cancel();
    const int row = m_serverList->selectedRow();
    if (row < 0)
        return;
    try {
        ProfileFile(m_dataDir / Settings::FileName)
            .writeInteger(Settings::Update, Settings::SelectIndex, row);
    } catch (const std::exception& error) {
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
    }
}

void UpdaterWindow::startJob()
{
    runJob([this] { (this->*m_startHandler)(); });
}

bool UpdaterWindow::runJob(const std::function<void()>& job)
{
    // After an abort the start button is enabled while the job still winds
    // down; a click then must not start another beside it.
    if (m_jobRunning)
        return false;
    m_jobRunning = true;
    try {
        job();
    } catch (const std::exception&) {
        // The job goes before endJob, so nothing reaches a half-started one while the error is
        // shown.
        m_job.reset();
        endJob(std::current_exception());
        return true;
    }
    // No job was started, as when the file dialog was cancelled, so no callback will come to clear
    // m_jobRunning.
    if (!m_job)
        endJob(nullptr);
    return true;
}

void UpdaterWindow::startUpdaterJob(std::unique_ptr<UpdaterJob> job)
{
    m_job = std::move(job);
    m_job->start(this, [this](std::exception_ptr error) {
        m_job.reset();
        endJob(error);
    });
}

void UpdaterWindow::endJob(std::exception_ptr error)
{
    if (error) {
        m_startButton->setEnabled(true);
        m_cancelButton->setEnabled(false);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& escaped) {
            showErrorBox(m_dialogs, this, QString::fromUtf8(escaped.what()));
        }
    }
    // Cleared after the error was shown, so runJob turns down clicks until then.
    m_jobRunning = false;
    if (m_closed)
        Q_EMIT finished();
}

void UpdaterWindow::cancel()
{
    if (m_startButton->isEnabled())
        return;
    // A conversion waits while the user decides.
    if (m_job)
        m_job->setHeld(true);
    const MessageResult answer = m_dialogs.messageBox(nullptr, tr("升级未完成，真的要中止吗？"), tr("提示"),
                                                      MessageButtons::YesNo, MessageIcon::Question);
    if (answer == MessageResult::Yes)
        abortJob();
    // Tested again, as the job may have ended while the question was open; after a No, a
    // conversion would otherwise stay held.
    if (m_job)
        m_job->setHeld(false);
}

void UpdaterWindow::abortJob()
{
    m_http.disconnect();
    // Set before the job's abort, which counts on the host already saying so.
    m_aborted = true;
    if (m_job)
        m_job->abort();
    m_startButton->setEnabled(true);
    m_cancelButton->setEnabled(false);
    m_statusLabel->setText(tr("用户中止"));
}

void UpdaterWindow::terminate()
{
    if (!m_startButton->isEnabled())
        abortJob();
    // A dialog's own event loop would keep the job, and so the program, from
    // ending; rejected, it answers as if cancelled.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    // With the start button enabled by now, cancel, which closing calls, returns without asking.
    close();
}

void UpdaterWindow::onTransferBegin(qint64 total)
{
    m_progressBar->setValue(0);
    m_progressBar->setMaximum(clampToInt(total));
}

void UpdaterWindow::onTransferProgress(qint64 count)
{
    m_progressBar->setValue(clampToInt(count));
    // The bar's maximum is where the total from onTransferBegin is kept.
    m_sizeLabel->setText(transferSizeText(count, m_progressBar->maximum()));
}

void UpdaterWindow::onTransferEnd()
{
    m_progressBar->setValue(0);
    m_sizeLabel->clear();
}

void UpdaterWindow::startPlayer()
{
    if (!m_player.start())
        qCWarning(updateLog, "the player was not started again (it runs already, or cannot be started)");
}
