#include "common/stationdata/StationConversion.h"

#include "common/NodeKind.h"
#include "common/stationdata/CatalogueCommit.h"
#include "common/stationdata/RecordFileDraft.h"
#include "common/stationdata/RecordNameIndex.h"
#include "common/StationText.h"
#include "common/TreeText.h"

#include <optional>

// "全球电台" in GB18030.
const std::string TopNodeName = "\xC8\xAB\xC7\xF2\xB5\xE7\xCC\xA8";

namespace {

const char* const RecordFileName = "dtlb.dat";
const char* const TreeFileName = "dttree.dat";

void report(const ProgressFn& progress, std::size_t position, std::size_t maximum)
{
    if (progress)
        progress(progressCount(position), progressCount(maximum));
}

std::string indentation(std::string_view line)
{
    return std::string(static_cast<std::size_t>(countLeadingTabs(line)), '\t');
}

TreeItems readLines(const std::vector<std::string>& lines)
{
    // Joined into one text so that readTreeText can check each line's level against the line
    // before it.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    TreeItems items;
    readTreeText(text, items);
    return items;
}

// The tree file merged with lines, or lines alone when there is no tree file
// yet; nothing written.
TreeItems mergedTree(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                     const ProgressFn& progress)
{
    // Parsed before the tree file is touched, so a bad level in lines throws first.
    const TreeItems incoming = readLines(lines);
    const std::filesystem::path treePath = appDir / TreeFileName;
    TreeItems existing;
    std::error_code ignored;
    if (std::filesystem::exists(treePath, ignored))
        loadTreeFile(treePath, existing);
    else
        existing = incoming;
    return mergeTrees(std::move(existing), incoming, progress);
}

} // namespace

StationRecord storeStationLine(std::string_view line, StationRecordFile& records)
{
    // Building the index reads the name of every record, so a caller with many lines should keep
    // one index and use the other overload.
    RecordNameIndex names(records);
    return storeStationLine(line, records, names);
}

StationRecord storeStationLine(std::string_view line, StationRecordFile& records, RecordNameIndex& names)
{
    StationRecord rec = parseStationLine(line);
    if (const std::optional<std::int64_t> number = names.find(rec.name)) {
        StationRecord found;
        // Leaves the position at the found record, which writeRecord below relies on; moving it in
        // between would overwrite a different record.
        records.readRecordAt(*number, found);
        // An address missing from the line keeps its stored value, but the play type does not: a
        // line without one stores 0 over the old type.
        if (rec.playUrl.empty())
            rec.playUrl = found.playUrl;
        if (rec.playBillUrl.empty())
            rec.playBillUrl = found.playBillUrl;
        records.writeRecord(rec);
    } else {
        records.appendRecord(rec);
        names.appended(rec);
    }
    return rec;
}

std::string groupEntry(std::string_view line)
{
    const std::size_t tabs = static_cast<std::size_t>(countLeadingTabs(line));
    // The whole line is compared, so the top name with a TAB before it or a blank after it becomes
    // an ordinary group.
    const int kind = line == TopNodeName ? TopKind : GroupKind;
    // The TABs stay in front of the encoded text because readTreeText takes the level from them.
    return std::string(line.substr(0, tabs)) + encodeNodeKind(kind, trimTrailingBlanks(line.substr(tabs)));
}

void convertStationText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                        const ProgressFn& progress)
{
    // The records go into a copy, which replaces the record file only once
    // the tree merge is done: a job that fails or is aborted meanwhile leaves
    // no record that no node names.
    RecordFileDraft draft(appDir / RecordFileName);
    std::vector<std::string> entries;
    {
        StationRecordFile records(draft.path(), StationRecordFile::Mode::ReadWrite);
        RecordNameIndex names(records);
        report(progress, 0, lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (trimBlanks(line).empty())
                continue;
            if (line.find(',') == std::string::npos) {
                entries.push_back(groupEntry(line));
            } else {
                // The node carries the name as stored, so the station is found
                // by it even when the line's name was too long for the record.
                const StationRecord rec = storeStationLine(line, records, names);
                entries.push_back(indentation(line) + encodeNodeKind(StationKind, rec.name));
            }
            report(progress, i, lines.size());
        }
    }
    const TreeItems tree = mergedTree(appDir, entries, progress);
    // The records and the tree that names them go in as one change: a kill
    // between two replacements would leave records without their nodes.
    commitCatalogue(appDir, readRecordFileBytes(draft.path()), tree);
}

void mergeTreeText(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress)
{
    saveTreeFile(appDir / TreeFileName, mergedTree(appDir, lines, progress));
}

bool mergeTreeFile(const std::filesystem::path& appDir, const std::vector<std::string>& lines,
                   const ProgressFn& progress)
{
    try {
        // Only exceptions derived from std::exception become false; anything else passes through
        // to the caller.
        mergeTreeText(appDir, lines, progress);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
