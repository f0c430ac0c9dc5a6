#pragma once
// What the updater's three jobs share: the data folder, the server, the
// transfers, the player, and the host that shows what they report. A job
// throws what it cannot handle; its runner shows it and idles the window.

#include "HttpTransferLimits.h"
#include "UpdaterJobHost.h"
#include "UpdaterTransferLimits.h"

#include <QCoreApplication>

#include <filesystem>
#include <string>
#include <vector>

class HttpClient;
class PlayerLink;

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

protected:
    // Downloads through the context's client. url is in the data code page.
    std::string fetchText(const std::string& url, const HttpTransferLimits& limits);
    void fetchToFile(const std::string& url, const std::filesystem::path& path, const HttpTransferLimits& limits);

    // True when no player runs any more; false after an abort, or when a
    // player refused to close.
    bool closePlayer();
    void startPlayer();

    // False, with a message, when a station file is a link the job must not write through.
    bool checkStationFiles();
    // Converts lines into the station files, showing its progress; an abort
    // ends it before the tree is written.
    void convertStationText(const std::vector<std::string>& lines);

    // Shows status and idles the window.
    void endJobWith(const char* status);
    void showMessage(const char* text);

    // The whole file; throws FileOpenError.
    static std::string readTextFile(const std::filesystem::path& path);

    UpdaterJobContext m_context;
    UpdaterJobHost& m_host;
    const std::filesystem::path& m_dataDir;
    const std::string& m_baseUrl;
};
