/*
 * Compares version strings to pick the index lines an update has to fetch and, once the outcome is
 * known, the version to record as installed.
 */
#include "updater/DataVersions.h"

#include <algorithm>

const char* const DefaultDataVersion = "2001-03-01";

DataFilePlan planDataFiles(const std::vector<std::string>& index, const std::string& installed)
{
    // std::string compares its bytes as unsigned values: by character code.
    DataFilePlan plan{{}, installed};
    for (const std::string& line : index) {
        if (installed < line)
            plan.versions.push_back(line);
        if (plan.newest < line)
            plan.newest = line;
    }
    return plan;
}

std::string versionReached(const std::string& installed, const std::vector<std::string>& versions,
                           const std::vector<std::string>& failed)
{
    // With versions 2002-01-01, 2002-02-01 and 2002-03-01 and the second failed, just the first is
    // below firstFailed, so reached stops there.
    const auto firstFailed = std::min_element(failed.begin(), failed.end());
    std::string reached = installed;
    for (const std::string& version : versions)
        if ((firstFailed == failed.end() || version < *firstFailed) && reached < version)
            reached = version;
    return reached;
}
