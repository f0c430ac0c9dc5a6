#pragma once
// The online station data update: the server's index names the data files
// newer than the installed version; each is fetched and the station text of
// all of them converted into the station files at once.

#include "updater/UpdaterJob.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class StationDataUpdate : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    using UpdaterJob::UpdaterJob;

private:
    void run() override;
    void readIndex(const HttpResult& result);
    void fetchDataFiles(std::size_t from);
    // The lines of one data file; nothing when it failed or holds no station text.
    void fetchDataFile(const std::string& version,
                       std::function<void(std::optional<std::vector<std::string>> lines)> next);
    void installCollected();
    void reportInstalled(std::exception_ptr conversionError);

    std::string m_installed; // the data version before the job
    std::vector<std::string> m_versions; // to fetch, in the index's order
    std::vector<std::string> m_collected; // their lines
    std::vector<std::string> m_failed;
};
