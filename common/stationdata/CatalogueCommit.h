#pragma once
// The record file and the tree file changed as one: records added with
// their nodes, so that a kill, a crash or a power cut at any moment leaves,
// once the next start has looked (finishCatalogueCommit), either both old
// files or both new ones, never records without their tree or the reverse.
//
// One order of writes cannot do it: records first leaves records without
// nodes, the tree first leaves nodes without records. So the change is a
// small transaction in the data folder:
//   1. the new files are written beside the old ones, "dtlb.dat.ondalo-next"
//      and "dttree.dat.ondalo-next", and flushed to disk;
//   2. the journal "dttree.dat.ondalo-journal", replaced atomically, names
//      them: its appearance is the commit;
//   3. the new files are renamed over the old ones, records first, then
//      the tree;
//   4. the journal is removed.
// A start that finds a journal renames what it still names (a file renamed
// already is no longer there) and removes it: the change is complete. One
// that finds new files but no journal removes them: the old files were never
// touched. The files keep their formats: other programs read dtlb.dat and
// dttree.dat alone. Every step holds a lock on the data folder, so two
// programs of ours never commit or repair at once. Plain C++, no Qt.

#include "common/TreeText.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The points between the steps, for tests that stop a commit there as a
// kill would.
enum class CatalogueCommitStep { RecordsWritten, TreeWritten, Committed, RecordsRenamed, TreeRenamed };
using CatalogueCommitProbe = std::function<void(CatalogueCommitStep)>;

// The journal's and the new files' names in the data folder.
std::filesystem::path catalogueJournalPath(const std::filesystem::path& folder);
std::filesystem::path stagedCataloguePath(const std::filesystem::path& file);

// Replaces "dttree.dat" in folder with the tree text of tree and, unless records is empty,
// "dtlb.dat" with *records, as one change (a change pending from a commit
// cut short is completed first). New files get the old ones' permissions.
// Throws SpecialFileError when either name is not a regular file and
// FileCreateError (saying when the disk is full) when a new file cannot be
// written: both files are then as they were. A rename that fails after the
// commit throws FileCreateError too; the next start completes the change.
void commitCatalogue(const std::filesystem::path& folder, const std::optional<std::string>& records,
                     const TreeItems& tree, const CatalogueCommitProbe& probe = {});

enum class CatalogueRepair {
    None,      // nothing was pending
    Completed, // a committed change was cut short: it is now in place
    Undone,    // a change was cut short before its commit: its new files are gone
    Failed,    // a journal that cannot be read or a rename that failed: all kept as found
};

// What the start does before it reads the catalogue: completes or undoes a
// change that a kill or a crash cut short. Never throws.
CatalogueRepair finishCatalogueCommit(const std::filesystem::path& folder);
