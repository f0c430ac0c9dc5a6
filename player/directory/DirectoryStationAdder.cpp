/*
 * Turns directory stations into catalogue records and tree nodes, saved together. It first reads
 * the record file and the tree into lookup sets, then decides for each station whether it is
 * refused, already present, served by an existing record or given a new one. Up to that point the
 * tree is untouched; the nodes are added afterwards and committed with the records. If the commit
 * throws, the nodes and a newly made group are taken out again and the exception goes on to the
 * caller.
 */
#include "player/directory/DirectoryStationAdder.h"

#include "common/stationdata/CatalogueCommit.h"
#include "common/StationRecordFile.h"
#include "common/StationText.h"
#include "platform/Gb18030Codec.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

// Node texts are compared with these bytes as they stand, so a change here would no longer find
// groups made earlier.
const std::string DirectoryStationsGroup = "\xC4\xBF\xC2\xBC\xD6\xD0\xB5\xC4\xB5\xE7\xCC\xA8";

namespace {

std::string fieldText(const QString& text, std::size_t capacity)
{
    // Trimmed again after the cut, which can fall just behind a blank inside the name.
    return std::string(trimBlanks(Gb18030Codec::fromUnicode(Gb18030Codec::fitBytes(text.trimmed(), capacity))));
}

// make: the group "目录中的电台" is made when missing; else nullptr then.
CatalogueNode* groupFor(StationCatalogue& catalogue, CatalogueNode* selected, bool make)
{
    if (selected && !selected->isStation())
        return selected;
    // A station without a parent falls through to the group that is looked up by name.
    if (selected && selected->parent())
        return selected->parent();
    CatalogueNode* first = catalogue.firstNode();
    if (first) {
        for (int row = 0; row < first->childCount(); ++row) {
            CatalogueNode* child = first->child(row);
            if (!child->isStation() && child->text() == DirectoryStationsGroup)
                return child;
        }
    }
    return make ? catalogue.addGroup(DirectoryStationsGroup, nullptr) : nullptr;
}

} // namespace

DirectoryAddition addDirectoryStations(StationCatalogue& catalogue, CatalogueNode* selected,
                                       const DirectoryStations& stations)
{
    const std::filesystem::path recordPath = catalogue.recordFile();
    // Held from the reading to the replacement, so no other program of ours writes it meanwhile.
    StationRecordFile records(recordPath, StationRecordFile::Mode::Keep);
    const std::string content = readRecordFileBytes(recordPath);

    std::unordered_set<std::string> nodeTexts;
    std::unordered_set<std::string> stationNames;
    catalogue.forEachNode([&](CatalogueNode* node) {
        nodeTexts.insert(node->text());
        if (node->isStation())
            stationNames.insert(node->text());
    });
    std::unordered_map<std::string, std::string> recordAddress; // name -> address, the first record wins
    std::unordered_set<std::string> playedAddresses; // of the stations in the tree
    // Whole records only: a file of two and a half records gives two, and the odd bytes at its end
    // are not read as a record.
    for (std::size_t at = 0; at + RecordLayout::Size <= content.size(); at += RecordLayout::Size) {
        const StationRecord rec = unpackRecord(std::string_view(content).substr(at, RecordLayout::Size));
        recordAddress.emplace(rec.name, rec.playUrl);
        if (stationNames.count(rec.name))
            playedAddresses.insert(rec.playUrl);
    }

    DirectoryAddition result;
    std::string newRecords;
    std::vector<std::string> newNodes;
    for (const DirectoryStation& station : stations) {
        StationRecord rec;
        rec.playUrl = Gb18030Codec::fromUnicode(station.streamUrl.trimmed());
        if (rec.playUrl.size() > static_cast<std::size_t>(RecordLayout::PlayUrlCapacity)) {
            result.refused << station.name;
            continue;
        }
        // The insert both tests and reserves the address, so the second of two equal entries in
        // stations also counts as present.
        if (!playedAddresses.insert(rec.playUrl).second) {
            result.present << station.name;
            continue;
        }
        const std::string base = fieldText(station.name, RecordLayout::NameCapacity);
        std::string name = base;
        bool reuse = false;
        for (int n = 2;; ++n) {
            const auto onRecord = recordAddress.find(name);
            // A record can be reused when name and address both match and no node bears the name.
            // Otherwise a name must be new to records and nodes alike, and not empty.
            reuse = onRecord != recordAddress.end() && onRecord->second == rec.playUrl && !nodeTexts.count(name);
            if (reuse || (onRecord == recordAddress.end() && !nodeTexts.count(name) && !name.empty()))
                break;
            // If "Jazz" belongs to another address, "Jazz (2)" is tried, then "Jazz (3)". The base
            // is cut by the length of the suffix, 4 bytes for " (2)", so the whole still fits
            // NameCapacity.
            const std::string suffix = " (" + std::to_string(n) + ")";
            name = std::string(trimBlanks(cutToCharacters(base, RecordLayout::NameCapacity - suffix.size()))) + suffix;
        }
        // Compares the base, so a suffix alone does not count as shortening.
        if (Gb18030Codec::toUnicode(base) != station.name.trimmed())
            ++result.shortened;
        rec.name = name;
        rec.playBillUrl = Gb18030Codec::fromUnicode(station.homepage.trimmed());
        if (rec.playBillUrl.size() > static_cast<std::size_t>(RecordLayout::PlayBillUrlCapacity)) {
            rec.playBillUrl.clear();
            ++result.guidesLeftOut;
        }
        rec.playType = 0;
        if (!reuse) {
            newRecords += packRecord(rec);
            // Entered at once, so that later stations of this same call see the name as taken.
            recordAddress.emplace(name, rec.playUrl);
        }
        nodeTexts.insert(name);
        newNodes.push_back(name);
    }

    if (newNodes.empty())
        return result;
    // The nodes go into the tree that is saved with the records, and out again
    // if that fails: the view never shows stations that the files lack.
    const bool groupExisted = groupFor(catalogue, selected, false) != nullptr;
    // Made after groupExisted was read; the other way round, a failure could not tell a new group
    // from an old one.
    result.group = groupFor(catalogue, selected, true);
    std::vector<CatalogueNode*> addedNodes;
    for (const std::string& name : newNodes) {
        if (CatalogueNode* node = catalogue.addStation(name, result.group)) {
            addedNodes.push_back(node);
            result.added << Gb18030Codec::toUnicode(name);
        }
    }
    try {
        std::optional<std::string> changed;
        // If all the nodes reuse records, changed stays empty and no new record bytes are passed
        // to the commit.
        if (!newRecords.empty())
            changed = appendedRecords(recordPath, content, newRecords, result.keptTail);
        commitCatalogue(catalogue.folder(), changed, catalogue.treeItems());
    } catch (...) {
        // Newest first, and the group after its stations; an older group is left in place.
        for (auto node = addedNodes.rbegin(); node != addedNodes.rend(); ++node)
            catalogue.remove(*node);
        if (!groupExisted)
            catalogue.remove(result.group);
        throw;
    }
    return result;
}
