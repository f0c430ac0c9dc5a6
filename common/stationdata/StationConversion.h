#pragma once
// Station text into the two station files of an application folder: each
// station line becomes a record of dtlb.dat, inserted or updated by name, and
// the groups and stations become tree entries merged into dttree.dat without
// removing anything the user has. Whoever calls this has closed the player,
// which writes dttree.dat when it closes.

#include "common/stationdata/RecordNameIndex.h"
#include "common/stationdata/TreeMerge.h"
#include "common/StationRecordFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The catalogue's top node, in the data code page.
extern const std::string TopNodeName;

// Stores the stations of lines into appDir/dtlb.dat (created when missing)
// and merges the tree entries into appDir/dttree.dat. progress gets (0, line
// count), then (i, line count) after each line i that is not blank, then the
// merge's own numbers. Throws FileOpenError, FileCreateError or FileWriteError
// for the record file, and the merge's errors; both files are then as they
// were (the records are stored in a copy that replaces dtlb.dat once the
// merge is done). An error that progress throws ends the conversion in the
// same way: so a window stops it. Each station is looked up in an index of
// the record file's names, read once.
void convertStationText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                        const ProgressFn& progress = {});

// Parses a station line and inserts its record into records, or, when a
// record of that name is there, overwrites the first such record: addresses
// the line leaves empty keep the stored ones, the play type is the line's.
// Returns the record as stored. Throws FileWriteError. names is an index
// of records, kept up to date; the first form reads one for this line alone.
StationRecord storeStationLine(std::string_view line, StationRecordFile& records);
StationRecord storeStationLine(std::string_view line, StationRecordFile& records, RecordNameIndex& names);

// The tree entry of a station text line that holds no comma (a group, or the
// top node when the line is exactly its name): the kind prefix after the
// line's leading TABs, trailing blanks removed.
std::string groupEntry(std::string_view line);

// Merges the tree text lines into appDir/dttree.dat (written as they merge
// when there is no such file yet), replacing the file in one step. Throws
// TreeLevelError when the lines or the file are not a valid tree text,
// FileOpenError when the file cannot be read, FileCreateError when it cannot be
// replaced; the file is then as it was.
void mergeTreeText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress = {});

// mergeTreeText, telling failure by false instead of an error.
[[nodiscard]] bool mergeTreeFile(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress = {});
