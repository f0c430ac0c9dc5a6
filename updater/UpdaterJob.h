#pragma once
// What the updater's three jobs share: the data folder, the server, the
// transfers, the player, and the host that shows what they report.
//
// A job never waits inside a call: each step that waits (a transfer, the
// player's closing, the conversion) starts and returns, and the job goes on
// in a continuation that the window's event loop runs when the step ends.
// That way the window's event loop is the only one, as it is for every other
// window, an abort ends whatever is waiting at once, and nothing in between
// polls for events. A job that throws what it cannot handle ends with that
// error, which its runner shows.

#include "platform/http/HttpResult.h"
#include "platform/http/HttpTransferLimits.h"
#include "updater/UpdaterJobHost.h"
#include "updater/UpdaterTransferLimits.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HttpClient;
class PlayerLink;
class StationTextConversion;

struct UpdaterJobContext {
    std::filesystem::path dataDir;
    std::string baseUrl; // in the data code page, with its closing slash
    HttpClient& http;
    UpdaterTransferLimits limits;
    PlayerLink& player;
    UpdaterJobHost& host;
};

class UpdaterJob {
    // The jobs speak in the window's words, under its translation context.
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    explicit UpdaterJob(UpdaterJobContext context);
    virtual ~UpdaterJob();
    UpdaterJob(const UpdaterJob&) = delete;
    UpdaterJob& operator=(const UpdaterJob&) = delete;

    // Begins the job and returns. ended runs once, from the event loop of
    // context's thread, when the job is over, with the error that ended it
    // or none; the job may be deleted then.
    void start(QObject* context, std::function<void(std::exception_ptr)> ended);

    // The user aborted (the host says so from now on): ends the wait for the
    // player at once. Transfers end by the client's disconnect.
    void abort();
    // Held, a conversion waits at its next step: while the window asks
    // whether to abort.
    void setHeld(bool held);

protected:
    // The job's first step.
    virtual void run() = 0;
    // The job is over: every way through a job ends here, once.
    void end();

    // The steps that wait. Each returns at once; next runs from the event
    // loop when the step is over, and an error it throws ends the job.
    // url is in the data code page.
    void fetchText(const std::string& url, const HttpTransferLimits& limits,
                   std::function<void(const HttpResult&)> next);
    void fetchToFile(const std::string& url, const std::filesystem::path& path, const HttpTransferLimits& limits,
                     std::function<void(std::exception_ptr)> next);
    // closed: no player runs any more; false after an abort, or when a
    // player refused to close.
    void closePlayer(std::function<void(bool closed)> next);
    // Converts lines into the station files, showing its progress; an abort
    // ends it before the tree is written, with an error.
    void convertStationText(std::vector<std::string> lines, std::function<void(std::exception_ptr)> next);

    // The host's message and question; next runs once the user answered.
    void tell(const QString& text, std::function<void()> next);
    void ask(const QString& question, std::function<void(bool yes)> next);

    void startPlayer();
    // False when a station file is a link the job must not write through;
    // the message saying so is shown, and refused runs once it is confirmed.
    [[nodiscard]] bool checkStationFiles(std::function<void()> refused);

    // Why a step failed: logged, and shown beside the status that ends the
    // job. The exception's own text, or nothing for no error.
    void reportCause(const std::string& cause);
    void reportCause(std::exception_ptr error);

    // Shows status, idles the window and ends the job.
    void endJobWith(const char* status);
    void endJobWithText(const QString& status);
    // The job did what it was for: the player starts again unless the user
    // aborted, the window idles and the updater ends.
    void complete();
    // The message in the window's words, then next.
    void showMessage(const char* text, std::function<void()> next);

    UpdaterJobContext m_context;
    UpdaterJobHost& m_host;
    const std::filesystem::path& m_dataDir;
    const std::string& m_baseUrl;

private:
    // Runs a step, ending the job with the error that escapes it.
    void resume(const std::function<void()>& step);

    // The context of every continuation: none runs once the job is gone.
    QObject m_continuations;
    QPointer<QObject> m_endContext;
    std::function<void(std::exception_ptr)> m_ended;
    bool m_over = false;
    std::unique_ptr<StationTextConversion> m_conversion;
};
