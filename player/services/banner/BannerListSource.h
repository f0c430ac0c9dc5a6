#pragma once
// Where the banner's pages come from: the list on the advertisement server,
// downloaded into temp/gg.inf of the application folder and read from there.

#include "platform/http/HttpGet.h"

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class BannerListSource {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30000};
    // Far more than any list of pages; a larger reply is a failed download.
    static constexpr qint64 MaxListBytes = 1024 * 1024;

    // listUrl: the list's address ("…/Ondalo/gg.inf"); get: how it is
    // fetched (getOnce, or the network module's).
    BannerListSource(QUrl listUrl, std::filesystem::path dataFolder, HttpGet get,
                     std::chrono::milliseconds timeout = DefaultTimeout);

    std::filesystem::path listFile() const { return m_dataFolder / "temp" / "gg.inf"; }

    using Entries = std::optional<std::vector<std::string>>;

    // Starts saving the list as listFile(), each line ended by CR LF,
    // creating the temp folder when missing, and returns at once; done runs
    // once, later, from the event loop, with whether it was saved. False,
    // and nothing reported, on any failure: no connection, a status outside
    // 2xx (redirects are not followed), no whole reply within the time-out, a
    // reply over MaxListBytes, a file error. Goes straight to the server,
    // whatever proxy the desktop sets.
    void download(std::function<void(bool saved)> done) const;

    // The entries of listFile(), which is deleted once read; nothing when
    // there is no such file.
    Entries load() const;

    // download(), then done with load() when it succeeded, else with nothing.
    void fetch(std::function<void(Entries)> done) const;

private:
    QUrl m_listUrl;
    std::filesystem::path m_dataFolder;
    HttpGet m_get;
    std::chrono::milliseconds m_timeout;
};
