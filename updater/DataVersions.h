#pragma once
// Versions of the station data: the installed one in the settings file and
// the server's data index "newdata.inf", one version per line in the order
// the files are to be applied; line L names the file L + ".txt". Versions
// are dates such as 2002-05-01 and compare as plain strings, byte by byte,
// so that string order is date order. Index lines are used as they stand.

#include <string>
#include <vector>

// The installed version when the settings file has none.
extern const char* const DefaultDataVersion;

struct DataFilePlan {
    std::vector<std::string> Versions; // the newer lines, in index order
    std::string Newest;                // installed, or the greatest newer line
};

// What an online update fetches: every line greater than installed. The
// installed version moves to the greatest of them once the update has run,
// whether or not each of their files could be fetched.
DataFilePlan PlanDataFiles(const std::vector<std::string>& index, const std::string& installed);
