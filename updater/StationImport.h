#pragma once
// The import of a station text file the user chose into the station files.

#include "UpdaterJob.h"

class StationImport : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    using UpdaterJob::UpdaterJob;

    void run(const std::filesystem::path& stationTextFile);
};
