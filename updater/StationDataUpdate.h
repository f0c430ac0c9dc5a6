#pragma once
// The online station data update: the server's index names the data files
// newer than the installed version; each is fetched and the station text of
// all of them converted into the station files at once.

#include "UpdaterJob.h"

#include <optional>
#include <string>
#include <vector>

class StationDataUpdate : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    using UpdaterJob::UpdaterJob;

    void run();

private:
    // The lines of one data file; nothing when it failed or holds no station text.
    std::optional<std::vector<std::string>> fetchDataFile(const std::string& version);
};
