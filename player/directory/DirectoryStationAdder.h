#pragma once
// Stations of the directory added to the catalogue: a record each (name,
// stream address, homepage as programme guide, play type automatic) and a
// node in a group, by the store's own operations.
//
// - The group: the selected group, the group of a selected station, or when
//   nothing is selected the group "目录中的电台" under the first node (made
//   when missing).
// - A station whose stream address a station of the tree already plays is
//   not added again; nor is one listed twice.
// - Names are cut to what a record holds, in whole characters. A name that
//   another station or a group already has gets " (2)", " (3)" … so that
//   each name finds its own record; a record with the same name and address
//   is used as it is.
// - A stream address longer than a record holds cannot be cut without
//   breaking it: the station is refused. A homepage too long is left out.
// The new records and the tree with their nodes are saved as one change
// (CatalogueCommit.h), so a failure changes nothing and a kill never leaves
// records without their nodes.

#include "common/StationCatalogue.h"
#include "player/directory/DirectoryStation.h"

#include <QStringList>

#include <filesystem>

struct DirectoryAddition {
    QStringList added;      // names as stored
    QStringList present;    // names of stations whose address the catalogue has
    QStringList refused;    // names of stations whose address is too long
    int shortened = 0;      // added under a name cut to fit
    int guidesLeftOut = 0;  // added without their too long homepage
    CatalogueNode* group = nullptr;
    std::filesystem::path keptTail; // stray bytes of the record file kept aside
};

// "目录中的电台" in the data code page.
extern const std::string DirectoryStationsGroup;

// Throws FileOpenError when the record file is held, SpecialFileError or
// FileCreateError when the files cannot be replaced; nothing has changed then.
DirectoryAddition addDirectoryStations(StationCatalogue& catalogue, CatalogueNode* selected,
                                       const DirectoryStations& stations);
