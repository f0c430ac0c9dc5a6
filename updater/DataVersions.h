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
    std::vector<std::string> versions; // the newer lines, in index order
    std::string newest;                // installed, or the greatest newer line
};

// What an online update fetches: every line greater than installed.
DataFilePlan planDataFiles(const std::vector<std::string>& index, const std::string& installed);

// The version an update installs after fetching and converting the files of
// versions, except those of the lines in failed: the greatest line L of
// versions such that every line of versions up to L (in version order) was
// installed, or installed itself when there is none. So a file that failed
// is fetched again by the next update, with every newer one after it.
std::string versionReached(const std::string& installed, const std::vector<std::string>& versions,
                           const std::vector<std::string>& failed);
