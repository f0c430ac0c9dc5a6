#pragma once
// Reads the directory's JSON answers: a station list and a list of
// countries, languages or tags. Outside input: any bytes give either entries
// or a reason, never a crash. Qt Core only, so the fuzz build links it.
//
// Entries that cannot be used are left out and counted: a station without a
// name or without an http(s) stream address, a list entry without a name.
// Fields of the wrong type count as missing. Texts are cut to MaxTextLength
// characters, so a hostile answer cannot make the rows huge; invalid UTF-8
// is read with replacement characters.

#include "player/directory/DirectoryStation.h"

#include <QByteArray>

#include <climits>

namespace DirectoryJson {

// Longer texts are cut (at a character boundary, never inside a pair).
inline constexpr int MaxTextLength = 1000;

enum class Problem {
    None,
    NotJson,     // not JSON at all: an HTML page, a cut-off answer
    NotAList,    // JSON, but not an array
};

struct StationList {
    DirectoryStations stations;
    int skipped = 0;
    Problem problem = Problem::None;
};

struct CategoryList {
    DirectoryCategories categories;
    int skipped = 0;
    Problem problem = Problem::None;
};

// The first maxEntries entries of the answer, used or skipped; a server
// that answers past the limit asked gets no more rows for it, and what
// follows them is not read (so it may be anything).
StationList readStations(const QByteArray& json, int maxEntries = INT_MAX);
CategoryList readCategories(const QByteArray& json);

// Whether text is an absolute http or https address with a host.
bool isWebAddress(const QString& text);

} // namespace DirectoryJson
