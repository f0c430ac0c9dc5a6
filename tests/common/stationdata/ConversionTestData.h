#pragma once
// Helpers of the conversion tests: texts written in UTF-8 in the test, as
// bytes of the data code page in the files.

#include "common/StationRecordFile.h"
#include "common/TreeText.h"

#include <filesystem>
#include <string>
#include <vector>

// utf8 as bytes of the data code page, and back.
std::string gb(const std::string& utf8);
std::string utf8(const std::string& gb);
std::vector<std::string> gb(const std::vector<std::string>& utf8Lines);

// The lines of a tree file as UTF-8 (TABs kept); empty when it does not exist.
std::vector<std::string> treeFileLines(const std::filesystem::path& path);
// Writes the lines (UTF-8) as a tree file: data code page, CR LF after each.
void writeTreeFile(const std::filesystem::path& path, const std::vector<std::string>& utf8Lines);

// Every record of a record file, in file order.
std::vector<StationRecord> readRecords(const std::filesystem::path& path);

// The lines of items: Level TABs and the text, as the tree file has them.
std::vector<std::string> itemLines(const TreeItems& items);
