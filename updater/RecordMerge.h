#pragma once
// Merging a downloaded record file into the user's: every record of the
// source replaces the whole record of the same name in the target (the first
// such record), or is appended when the target has none. Records of the
// target that the source does not name stay. Plain C++, no Qt.

#include "common/StationRecordFile.h"

#include <filesystem>

// Merges source into target in place, each name looked up in an index of the
// target's names read once. Throws the record file's write errors.
void mergeRecords(StationRecordFile& source, StationRecordFile& target);

// Merges the record file at source into the one at target, each created
// empty when missing. The merge is done on a copy beside target that then
// replaces it in one step (keeping its permissions), so a failure leaves
// target byte for byte as it was. Throws the file errors that stopped it.
void installMergedRecords(const std::filesystem::path& source, const std::filesystem::path& target);

// installMergedRecords, telling failure by false instead of an error.
[[nodiscard]] bool mergeRecordFile(const std::filesystem::path& source, const std::filesystem::path& target);
