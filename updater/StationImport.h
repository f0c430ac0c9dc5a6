#pragma once
// The import of a station text file the user chose into the station files.

#include "updater/UpdaterJob.h"

class StationImport : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    StationImport(UpdaterJobContext context, std::filesystem::path stationTextFile);

private:
    void run() override;
    void convert(std::vector<std::string> lines);

    std::filesystem::path m_stationTextFile;
};
