#include "DataVersions.h"

const char* const DefaultDataVersion = "2001-03-01";

DataFilePlan PlanDataFiles(const std::vector<std::string>& index, const std::string& installed)
{
    // std::string compares its bytes as unsigned values: by character code.
    DataFilePlan plan{{}, installed};
    for (const std::string& line : index) {
        if (installed < line)
            plan.Versions.push_back(line);
        if (plan.Newest < line)
            plan.Newest = line;
    }
    return plan;
}
