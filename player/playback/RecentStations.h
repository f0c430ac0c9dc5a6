#pragma once
// The last eight stations played, most recent first, as the File menu shows
// them and the settings file keeps them (section "lastopen", keys 1 to 8).
// Each entry keeps the number it is shown with: entries loaded from a file
// with gaps keep their key numbers until the next station is added.

#include "common/ProfileBatch.h"
#include "common/ProfileFile.h"

#include <QString>

#include <string>
#include <vector>

// The station name of a numbered caption: everything after the first blank
// and the character after it ("&3  name" gives "name").
QString stripMenuNumber(const QString& caption);

class RecentStations {
public:
    static constexpr int MaxEntries = 8;

    struct Entry {
        int number;       // the access-key digit shown
        std::string name; // bytes of the data code page
    };

    // Keys 8 down to 1, trimmed; blank keys are skipped. Nothing when the
    // file does not exist.
    void load(const ProfileFile& ini);
    // Keys 1 to n for the n entries. A higher key that still names one of
    // them is emptied, so that the next start does not list it twice.
    void save(ProfileBatch& ini) const;
    // Moves the station to the top (names compared without regard to
    // letter case) or puts it there, dropping the bottom one of nine; then
    // numbers the list from 1. A name longer than a settings value is not
    // listed: the next start would read it cut, naming no station.
    void add(const std::string& name);

    const std::vector<Entry>& entries() const { return m_entries; }
    // "&" and the number, two blanks, the name with its own "&" shown as is.
    static QString caption(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};
