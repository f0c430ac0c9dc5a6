/*
 * Turns the station tree into an M3U text and, if asked, puts it in a file. exportCatalogue walks
 * the tree once, looks each station up by name through RecordLookup, and collects title and
 * address pairs for writeM3u. Tree and record texts are in the data code page and are converted to
 * UTF-8 on the way. exportCatalogueFile checks the target first, then builds the whole text in
 * memory before replacing the file.
 */
#include "player/transfer/CatalogueExport.h"

#include "common/stationdata/RecordNameIndex.h"
#include "platform/AtomicReplace.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "player/transfer/PlaylistWriter.h"
#include "player/transfer/StationTitle.h"

#include <memory>
#include <optional>

#include <unistd.h>

namespace {

std::string utf8(std::string_view bytes)
{
    return Gb18030Codec::toUnicode(bytes).toStdString();
}

// The records of the catalogue's stations, looked up in one index.
class RecordLookup {
public:
    // Without a record file both pointers stay null, and find then reports every name as missing
    // instead of failing.
    explicit RecordLookup(const std::filesystem::path& path)
    {
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored))
            return; // a catalogue that never had a station stored
        m_records = std::make_unique<StationRecordFile>(path, StationRecordFile::Mode::ReadOnly);
        m_names = std::make_unique<RecordNameIndex>(*m_records);
    }

    // Goes from name to record number in the index, then reads that one record from the file.
    std::optional<StationRecord> find(const std::string& name)
    {
        if (!m_names)
            return std::nullopt;
        const std::optional<std::int64_t> number = m_names->find(name);
        if (!number)
            return std::nullopt;
        StationRecord found;
        m_records->readRecordAt(*number, found);
        return found;
    }

private:
    // Declared before m_names, so the index built from it is destroyed first.
    std::unique_ptr<StationRecordFile> m_records;
    std::unique_ptr<RecordNameIndex> m_names;
};

} // namespace

CatalogueExport exportCatalogue(const StationCatalogue& catalogue)
{
    RecordLookup records(catalogue.recordFile());
    CatalogueExport result;
    std::vector<PlaylistEntry> entries;
    catalogue.forEachNode([&](const CatalogueNode* node) {
        if (!node->isStation())
            return;
        const std::optional<StationRecord> found = records.find(node->text());
        // A record with an empty address counts as no record, since the playlist entry would have
        // nothing to play.
        if (!found || found->playUrl.empty()) {
            ++result.withoutRecord;
            return;
        }
        StationTitle title;
        title.name = utf8(node->text());
        // Climbs from the station to the top, inserting each group in front, so the outermost
        // comes first: station S in group G under top node T gets the title "T / G / S".
        for (const CatalogueNode* group = node->parent(); group; group = group->parent())
            title.groups.insert(title.groups.begin(), utf8(group->text()));
        entries.push_back({joinStationTitle(title), utf8(found->playUrl)});
        ++result.stations;
    });
    result.playlist = writeM3u(entries);
    return result;
}

CatalogueExport exportCatalogueFile(const StationCatalogue& catalogue, const std::filesystem::path& path)
{
    // No write permission for anyone, or none for us: the file is read-only
    // even to an administrator, whom access() would let through.
    std::error_code error;
    // A target that does not exist yet skips the check, as there is nothing to protect.
    const auto status = std::filesystem::status(path, error);
    constexpr auto anyWrite = std::filesystem::perms::owner_write | std::filesystem::perms::group_write
        | std::filesystem::perms::others_write;
    if (!error && std::filesystem::exists(status)
        && ((status.permissions() & anyWrite) == std::filesystem::perms::none || ::access(path.c_str(), W_OK) != 0))
        throw ReadOnlyExportError(path);
    // Built before the target is touched, so an exception from the record file leaves the old file
    // in place.
    CatalogueExport result = exportCatalogue(catalogue);
    if (!replaceFileAtomically(path, result.playlist))
        throw FileCreateError(path);
    return result;
}
