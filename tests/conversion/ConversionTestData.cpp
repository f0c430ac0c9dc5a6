/*
 * Lets the conversion tests state texts in UTF-8 while the files hold GB 18030. Tree lines are
 * encoded before they are written and decoded after loading, with one tab for each level of depth.
 * Records are read back in file order, with no decoding here.
 */
#include "ConversionTestData.h"

#include "Gb18030Codec.h"
#include "TempDir.h"

std::string Gb(const std::string& utf8)
{
    return Gb18030Codec::FromUnicode(QString::fromStdString(utf8));
}

std::string Utf8(const std::string& gb)
{
    return Gb18030Codec::ToUnicode(gb).toStdString();
}

std::vector<std::string> Gb(const std::vector<std::string>& utf8Lines)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(Gb(line));
    return lines;
}

std::vector<std::string> TreeFileLines(const std::filesystem::path& path)
{
    // A missing file gives no lines, just as an empty tree does, so callers cannot tell the two
    // apart.
    if (!std::filesystem::exists(path))
        return {};
    TreeItems items;
    LoadTreeFile(path, items);
    std::vector<std::string> lines;
    for (const std::string& line : ItemLines(items))
        lines.push_back(Utf8(line));
    return lines;
}

void WriteTreeFile(const std::filesystem::path& path, const std::vector<std::string>& utf8Lines)
{
    std::string text;
    // The last line gets its line break too.
    for (const std::string& line : utf8Lines)
        text += Gb(line) + "\r\n";
    WriteBytes(path, text);
}

std::vector<TRadioInfo> ReadRecords(const std::filesystem::path& path)
{
    std::vector<TRadioInfo> records;
    TRadioInfoStream stream(path, TRadioInfoStream::Mode::ReadOnly);
    for (std::int64_t i = 0; i < stream.RecordCount(); ++i) {
        // Seek takes a byte offset, so the record number is multiplied by the record size.
        stream.Seek(i * stream.RecordSize());
        TRadioInfo rec;
        stream.ReadRecord(rec);
        records.push_back(rec);
    }
    return records;
}

std::vector<std::string> ItemLines(const TreeItems& items)
{
    std::vector<std::string> lines;
    for (const TreeItem& item : items)
        lines.push_back(std::string(static_cast<std::size_t>(item.Level), '\t') + item.Text);
    return lines;
}
