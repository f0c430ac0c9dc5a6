#pragma once
// The updater's one window: the server list, the status and progress panel,
// and the start and abort buttons. The first argument picks the job that the
// start button runs. The jobs are classes of their own that report to the
// window, which shows what they report. A job starts in the click and goes
// on from the window's event loop, so the window keeps answering meanwhile.

#include "platform/ApplicationFolders.h"
#include "platform/http/HttpClient.h"
#include "updater/PlayerLink.h"
#include "updater/UpdateMode.h"
#include "updater/UpdaterJobHost.h"
#include "updater/UpdaterTransferLimits.h"
#include "updater/UpgradeCodeRule.h"
#include "updater/UpgradeList.h"

#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Dialogs;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpacerItem;
class ServerListView;
class UpdaterJob;
struct UpdaterJobContext;

// The updater's application title.
extern const char* const UpdaterTitle;

class UpdaterWindow : public QWidget, private UpdaterJobHost {
    Q_OBJECT
public:
    // arguments: the command line without the program name. The jobs write
    // in the data folder; the programs are in the program folder.
    UpdaterWindow(const ApplicationFolders& folders, const QStringList& arguments, Dialogs& dialogs,
                  QWidget* parent = nullptr);
    ~UpdaterWindow() override;

    UpdateMode mode() const { return m_mode; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::string& baseUrl() const { return m_baseUrl; }
    bool aborted() const override { return m_aborted; }
    // The HTTP client, whose progress events drive the progress display.
    HttpClient& http() { return m_http; }

    // Runs job unless one is running, which an aborted job may still be; the
    // start button goes through here. The job runs on while an updater job
    // it started has not ended. An error that escapes either ends it: the
    // buttons return to idle and the error box shows the message.
    bool runJob(const std::function<void()>& job);
    bool jobRunning() const { return m_jobRunning; }

    // What the jobs' transfers may bring and take; tests set small ones.
    const UpdaterTransferLimits& transferLimits() const { return m_limits; }
    void setTransferLimits(const UpdaterTransferLimits& limits) { m_limits = limits; }


    void startPlayer();

    void onServerListClick();
    void cancel();

    // For a logout or a kill: ends the running job as an abort the user
    // confirmed does, without asking, rejects any open dialog, and closes
    // the window. Finished follows once no job runs.
    void terminate();

Q_SIGNALS:
    // The window is closed and no job runs any more: the program may end.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The start button's design width; a longer caption widens it.
    static constexpr int StartButtonWidth = 65;

    void createControls();
    void applyImportLayout();
    // Runs the layouts now: the controls' places follow their texts at once,
    // shown or not.
    void placeControls();
    void centreOnDesktop();
    void createWindow();
    void loadServerList();
    void onShow();
    void saveState();
    void startJob();

    // The start button's job in each mode.
    void upgradeProgram();
    void updateStationDataOnline();
    void importStationData();

    void abortJob();

    UpdaterJobContext jobContext();
    // Starts job as the running one; it runs on until it ends.
    void startUpdaterJob(std::unique_ptr<UpdaterJob> job);
    void endJob(std::exception_ptr error);

    // What the jobs report (UpdaterJobHost).
    void showStatus(const QString& text) override;
    void showCause(const QString& cause) override;
    void clearTransferSize() override;
    void showProgress(int position, int maximum) override;
    void setRunning(bool running, bool abortable) override;
    void tell(const QString& text, std::function<void()> confirmed) override;
    void ask(const QString& question, std::function<void(bool yes)> answered) override;
    void finish() override;

    void onTransferBegin(qint64 total);
    void onTransferProgress(qint64 count);
    void onTransferEnd();

    // The controls; each has its member's name, without the m_, as its
    // object name, by which tests find it.
    QWidget* m_serverPanel = nullptr;
    QLabel* m_serverListLabel = nullptr;
    ServerListView* m_serverList = nullptr;
    QWidget* m_buttonPanel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_startButton = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QSpacerItem* m_buttonGap = nullptr; // between the start and abort buttons
    QFrame* m_statusPanel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_causeLabel = nullptr; // why the last job failed, under the status
    QProgressBar* m_progressBar = nullptr;

    std::filesystem::path m_dataDir;
    bool m_systemInstall = false; // the programs belong to the system's package manager
    Dialogs& m_dialogs;
    HttpClient m_http;
    UpdaterTransferLimits m_limits;
    UpgradeCodeRule m_codeRule;
    PlayerLink m_player;
    std::unique_ptr<UpdaterJob> m_job; // the running job, gone before what it uses
    UpdateMode m_mode;
    void (UpdaterWindow::*m_startHandler)() = &UpdaterWindow::upgradeProgram;

    bool m_aborted = false;
    std::string m_baseUrl;
    bool m_jobRunning = false;
    bool m_closed = false;
};
