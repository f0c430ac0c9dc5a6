#pragma once
// The updater's one window: the server list, the status and progress panel,
// and the start and abort buttons. The first argument picks the job that the
// start button runs. A job runs inside the click; its downloads wait in
// nested event loops, and its conversion lets events through, so the window
// keeps answering meanwhile.

#include "HttpClient.h"
#include "PlayerLink.h"
#include "UpdateMode.h"

#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IDialogs;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class ServerListView;

// The updater's application title.
extern const char* const UpdaterTitle;

class TupdateForm : public QWidget {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    TupdateForm(std::filesystem::path appDir, const QStringList& arguments, IDialogs& dialogs,
                QWidget* parent = nullptr);
    ~TupdateForm() override;

    // The controls, for the jobs and for tests.
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    ServerListView* ListView = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* startBtn = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* nameLbl = nullptr;
    QLabel* posLbl = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    UpdateMode Mode() const { return FMode; }
    const std::filesystem::path& AppDir() const { return FAppDir; }
    const std::string& BaseUrl() const { return FBaseUrl; }
    bool Aborted() const { return FAborted; }
    // The HTTP client, whose progress events drive the progress display.
    HttpClient& HTTP() { return FHttp; }

    // Runs job unless one is running, which an aborted job may still be; the
    // start button goes through here. An error that escapes the job ends it:
    // the buttons return to idle and the error box shows the message.
    bool RunJob(const std::function<void()>& job);
    bool JobRunning() const { return FJobRunning; }

    // Downloads through the window's client: the progress display follows,
    // the abort button ends them. url is in the data code page.
    std::string FetchText(const std::string& url);
    void FetchToFile(const std::string& url, const std::filesystem::path& path);

    // True when no player runs any more; false after an abort, or when a
    // player refused to close.
    bool ClosePlayer();
    void StartPlayer();

    void ListViewClick();
    void cancelBtnClick();

    // For a logout or a kill: ends the running job as an abort the user
    // confirmed does, without asking, rejects any open dialog, and closes
    // the window. Finished follows once no job runs.
    void Terminate();

Q_SIGNALS:
    // The window is closed and no job runs any more: the program may end.
    void Finished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ApplyImportLayout();
    void CentreOnDesktop();
    void FormCreate();
    void LoadServerList();
    void FormShow();
    void FormClose();
    void startBtnPressed();

    // The start button's job in each mode.
    void startBtnClick();
    void OnlineDataUpdate();
    void ImportDataFile();

    void AbortJob();

    // Helpers of the station data jobs.
    std::optional<std::vector<std::string>> FetchDataFile(const std::string& version);
    void ConvertStationText(const std::vector<std::string>& lines);
    void EndJobWith(const char* status);
    void ShowMessage(const char* text);

    void HTTPWorkBegin(qint64 total);
    void HTTPWork(qint64 count);
    void HTTPWorkEnd();

    std::filesystem::path FAppDir;
    IDialogs& FDialogs;
    HttpClient FHttp;
    PlayerLink FPlayer;
    UpdateMode FMode;
    void (TupdateForm::*FStartHandler)() = &TupdateForm::startBtnClick;

    bool FAborted = false;
    std::string FBaseUrl;
    bool FJobRunning = false;
    bool FClosed = false;
};
