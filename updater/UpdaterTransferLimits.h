#pragma once
// What each of the updater's transfers may bring and how long it may take in
// all, besides the client's silence time-out. Every one needs the length
// announced: a file cut short is never installed. The caps are about ten
// times the largest such file we know, so none gets near them: an upgrade
// list names the files of one program folder (tens of lines), a data index
// one line per data release (12 bytes each), a station text a few hundred
// kilobytes, an upgraded file at most a program of some tens of megabytes.
// The deadlines let each through at 150 KB/s.

#include "platform/http/HttpTransferLimits.h"

#include <chrono>

struct UpdaterTransferLimits {
    HttpTransferLimits upgradeList{256 * 1024, std::chrono::minutes(2), true};          // update.inf
    HttpTransferLimits upgradeFile{256LL * 1024 * 1024, std::chrono::minutes(30), true}; // each file it names
    HttpTransferLimits dataIndex{256 * 1024, std::chrono::minutes(2), true};            // newdata.inf
    HttpTransferLimits stationText{32 * 1024 * 1024, std::chrono::minutes(10), true};   // each station data text
};
