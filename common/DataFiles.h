#pragma once
// The files each user keeps of their own beside the temp folder: the
// catalogue, the settings and the updater's server list. An install for
// every user ships a first copy of each.

#include <string>
#include <vector>

inline const std::vector<std::string>& userDataFiles()
{
    static const std::vector<std::string> names{"dttree.dat", "dtlb.dat", "Ondalo.ini", "slist.dat"};
    return names;
}
