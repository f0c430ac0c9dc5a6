#pragma once
// A playlist merged into the station catalogue without removing or changing
// anything the user has, by the rule the updater's station data update
// follows for the tree (TreeMerge.h):
// - each entry's title gives its groups and name (StationTitle.h). A path
//   whose first group is a top-level group of the catalogue starts there;
//   any other path starts in the first node ("全球电台"). An entry without
//   groups goes into the group "导入的电台" there. Missing groups are made.
// - an entry without a name is named after its address (the scheme and
//   any closing "/" left out); names are cut to what a record holds, in
//   whole characters.
// - a station whose name the record file already has keeps its record as
//   the user has it; the entry only adds its tree node where it is missing.
//   Any other station gets a new record (play type automatic). An address
//   longer than a record holds cannot be kept whole: such entries are left
//   out.
// A playlist in valid UTF-8 is read as UTF-8, any other as GB18030.

#include "common/StationCatalogue.h"
#include "common/TreeText.h"

#include <QString>

#include <filesystem>
#include <string_view>

struct CatalogueImport {
    TreeItems tree;    // the catalogue's tree with the playlist merged in
    int added = 0;     // stations with a new record
    int existing = 0;  // entries whose name was on record already
    int tooLong = 0;   // entries left out for their address
    // Where bytes after the record file's last whole record were kept
    // before the new records took their place; empty when there were none.
    std::filesystem::path keptTail;
};

// Playlists of stations are small; a larger file is not read
// (PlaylistError::Reason::TooLarge).
inline constexpr long long MaxPlaylistBytes = 16 * 1024 * 1024;

// The group of entries without groups, "导入的电台" in the data code page.
extern const std::string ImportedStationsGroup;

// Reads the playlist, appends the records of its new stations to the
// catalogue's record file (created when missing) and saves the merged tree
// with them as one change (CatalogueCommit.h), and returns the tree to
// load; the catalogue itself is left as it is. A record file cut short
// inside a record has the stray bytes kept aside (keepPartialRecordAside)
// and the new records written after its last whole one. Throws
// PlaylistError before anything is written, FileOpenError when the record
// file is held, SpecialFileError or FileCreateError when the files cannot
// be replaced (both are then as they were).
CatalogueImport importPlaylist(std::string_view bytes, const StationCatalogue& catalogue);

// The sentence that tells the user where the stray bytes after the record
// file's last whole record went (keptTail, StationRecordFile::keptTail()).
QString partialRecordKeptText(const std::filesystem::path& kept);
