#pragma once
// The stream addresses typed into the open-URL dialog, most recent first
// (section "UserUrl", keys 0 to 9 of the settings file).

#include "common/ProfileFile.h"

#include <QStringList>

class UrlHistory {
public:
    static constexpr int MaxSaved = 10;

    // Keys 0 to 9, trimmed, blank ones skipped; nothing when there is no file.
    static QStringList load(const ProfileFile& ini);
    // Keys 0 to n - 1 for the first n (at most ten) items; higher keys keep
    // what they hold.
    static void save(ProfileFile& ini, const QStringList& items);
    // The item equal to url without regard to letter case moves to the top
    // keeping its own spelling; otherwise url goes on top. An address longer
    // than a settings value is not kept: it would come back cut, and ten of
    // them could grow the settings file beyond what its reader takes.
    static void add(QStringList& items, const QString& url);
};
