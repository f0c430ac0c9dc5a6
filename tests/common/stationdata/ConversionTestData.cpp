/*
 * Converts between the UTF-8 of the test sources and the GB18030 bytes of the files, and reads or
 * writes whole tree and record files for comparison. Tree files are read through loadTreeFile but
 * written as raw lines, so a test can also store a tree whose levels the reader rejects.
 */
#include "tests/common/stationdata/ConversionTestData.h"

#include "platform/Gb18030Codec.h"
#include "tests/support/TempDir.h"

std::string gb(const std::string& utf8)
{
    return Gb18030Codec::fromUnicode(QString::fromStdString(utf8));
}

std::string utf8(const std::string& gb)
{
    return Gb18030Codec::toUnicode(gb).toStdString();
}

std::vector<std::string> gb(const std::vector<std::string>& utf8Lines)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(gb(line));
    return lines;
}

std::vector<std::string> treeFileLines(const std::filesystem::path& path)
{
    // loadTreeFile throws FileOpenError for a missing file, so that case is answered before the
    // call.
    if (!std::filesystem::exists(path))
        return {};
    TreeItems items;
    loadTreeFile(path, items);
    std::vector<std::string> lines;
    // A TAB is the same byte in both encodings, so converting after the indent is added keeps the
    // levels.
    for (const std::string& line : itemLines(items))
        lines.push_back(utf8(line));
    return lines;
}

void writeTreeFile(const std::filesystem::path& path, const std::vector<std::string>& utf8Lines)
{
    std::string text;
    for (const std::string& line : utf8Lines)
        text += gb(line) + "\r\n";
    writeBytes(path, text);
}

std::vector<StationRecord> readRecords(const std::filesystem::path& path)
{
    std::vector<StationRecord> records;
    StationRecordFile stream(path, StationRecordFile::Mode::ReadOnly);
    for (std::int64_t i = 0; i < stream.recordCount(); ++i) {
        StationRecord rec;
        stream.readRecordAt(i, rec);
        records.push_back(rec);
    }
    return records;
}

std::vector<std::string> itemLines(const TreeItems& items)
{
    std::vector<std::string> lines;
    for (const TreeItem& item : items)
        lines.push_back(std::string(static_cast<std::size_t>(item.level), '\t') + item.text);
    return lines;
}
