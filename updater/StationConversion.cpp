/*
 * Turns station text into records and tree entries, taking the lines in order. A line with a comma
 * is stored through StoreStationLine and becomes a station entry; a line without one becomes a
 * group entry. Entries keep their leading tabs, which carry the nesting into MergeTreeText, where
 * they are read as a tree and merged into the tree file. Records are written line by line before
 * the tree is touched, so an exception in between can leave new records beside the old tree.
 */
#include "StationConversion.h"

#include "NodeKind.h"
#include "RecordNameIndex.h"
#include "StationText.h"
#include "TreeText.h"

#include <optional>

// "全球电台" in GB18030.
const std::string TopNodeName = "\xC8\xAB\xC7\xF2\xB5\xE7\xCC\xA8";

namespace {

const char* const RecordFileName = "dtlb.dat";
const char* const TreeFileName = "dttree.dat";

void Report(const ProgressFn& progress, std::size_t position, std::size_t maximum)
{
    if (progress)
        progress(ProgressCount(position), ProgressCount(maximum));
}

std::string Indentation(std::string_view line)
{
    return std::string(static_cast<std::size_t>(CountLeadingTabs(line)), '\t');
}

void CheckWritten(int written, const TRadioInfoStream& records)
{
    if (written != records.RecordSize())
        throw ERecordWriteError(RecordFileName);
}

TreeItems ReadLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    TreeItems items;
    ReadTreeText(text, items);
    return items;
}

} // namespace

TRadioInfo StoreStationLine(std::string_view line, TRadioInfoStream& records)
{
    RecordNameIndex names(records);
    return StoreStationLine(line, records, names);
}

TRadioInfo StoreStationLine(std::string_view line, TRadioInfoStream& records, RecordNameIndex& names)
{
    TRadioInfo rec = ParseStationLine(line);
    if (const std::optional<std::int64_t> number = names.Find(rec.Name)) {
        records.Seek(*number * records.RecordSize());
        TRadioInfo found;
        records.ReadRecord(found);
        // An empty PlayUrl or PlayBillUrl keeps the stored value; the rest of rec is written as
        // parsed.
        if (rec.PlayUrl.empty())
            rec.PlayUrl = found.PlayUrl;
        if (rec.PlayBillUrl.empty())
            rec.PlayBillUrl = found.PlayBillUrl;
        CheckWritten(records.WriteRecord(rec), records);
    } else {
        CheckWritten(records.AppendRecord(rec), records);
        // The index has to learn of the record at once, or a later line with the same name would
        // append a second one.
        names.Appended(rec);
    }
    return rec;
}

std::string GroupEntry(std::string_view line)
{
    const std::size_t tabs = static_cast<std::size_t>(CountLeadingTabs(line));
    // The whole line is compared untrimmed, so the same name behind a tab or before a trailing
    // blank counts as nkGroup.
    const int kind = line == TopNodeName ? nkTop : nkGroup;
    return std::string(line.substr(0, tabs)) + EncodeNodeKind(kind, TrimTrailingBlanks(line.substr(tabs)));
}

void ConvertStationText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                        const ProgressFn& progress)
{
    std::vector<std::string> entries;
    {
        // The enclosing block ends the life of records before MergeTreeText starts; names refers
        // to records and is destroyed first.
        const std::filesystem::path recordPath = appDir / RecordFileName;
        std::error_code ignored;
        TRadioInfoStream records(recordPath, std::filesystem::exists(recordPath, ignored)
                                                 ? TRadioInfoStream::Mode::ReadWrite
                                                 : TRadioInfoStream::Mode::Keep);
        RecordNameIndex names(records);
        Report(progress, 0, lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (TrimBlanks(line).empty())
                continue;
            if (line.find(',') == std::string::npos) {
                entries.push_back(GroupEntry(line));
            } else {
                // The node carries the name as stored, so the station is found
                // by it even when the line's name was too long for the record.
                const TRadioInfo rec = StoreStationLine(line, records, names);
                entries.push_back(Indentation(line) + EncodeNodeKind(nkStation, rec.Name));
            }
            // An exception thrown by progress leaves the loop here and skips the tree merge. Of 10
            // lines the last report is 9 of 10.
            Report(progress, i, lines.size());
        }
    }
    MergeTreeText(appDir, entries, progress);
}

void MergeTreeText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress)
{
    const TreeItems incoming = ReadLines(lines);
    const std::filesystem::path treePath = appDir / TreeFileName;
    TreeItems existing;
    std::error_code ignored;
    // Without a tree file the incoming tree is merged into a copy of itself: every path is found
    // and nothing is added.
    if (std::filesystem::exists(treePath, ignored))
        LoadTreeFile(treePath, existing);
    else
        existing = incoming;
    // The merge finishes before SaveTreeFile is called, so an exception from progress leaves the
    // tree file unwritten.
    SaveTreeFile(treePath, MergeTrees(std::move(existing), incoming, progress));
}

bool MergeTreeFile(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress)
{
    try {
        MergeTreeText(appDir, lines, progress);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
