/*
 * Merges a playlist into the station catalogue's files: new stations get records, and every entry
 * kept gets a path in the tree. importPlaylist first gathers everything in memory, with the record
 * file held: nodeText brings the texts into the data code page, the name index and a set of new
 * names decide who needs a record, and TreeRoots turns groups and name into tree items. Only then
 * are the record file's new content and the merged tree committed, in one step. The catalogue
 * object is only read, so the caller has to load the returned tree.
 */
#include "player/transfer/CatalogueImport.h"

#include "common/NodeKind.h"
#include "common/stationdata/CatalogueCommit.h"
#include "common/stationdata/RecordNameIndex.h"
#include "common/stationdata/TreeMerge.h"
#include "common/stationdata/TreePaths.h"
#include "common/StationText.h"
#include "platform/Gb18030Codec.h"
#include "player/transfer/PlaylistReader.h"
#include "player/transfer/StationTitle.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <unordered_map>
#include <unordered_set>

// Spelled as bytes so that the encoding of the source file cannot change it; it is compared and
// stored next to tree texts of the data code page.
const std::string ImportedStationsGroup = "\xB5\xBC\xC8\xEB\xB5\xC4\xB5\xE7\xCC\xA8";

namespace {

bool isUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works lazily: only the conversion to a QString runs it and sets its error flag,
    // so the unused result has to stay. Plain ASCII passes as well, which does no harm because
    // both encodings agree on it.
    const QString ignored = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

// A text of the playlist as a single line of the data code page.
std::string nodeText(std::string_view text, bool utf8)
{
    std::string converted = utf8 ? Gb18030Codec::fromUnicode(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                                 : std::string(text);
    // Replacing single bytes cannot damage a character, as no byte of a multi-byte GB18030
    // character is below 0x30. The cast matters where char is signed: bytes from 0x80 up would
    // otherwise be negative and become blanks.
    for (char& c : converted)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return std::string(trimBlanks(converted));
}

std::string nameFromAddress(std::string_view address)
{
    if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos && looksLikeAddress(address))
        address.remove_prefix(scheme + 3);
    while (address.size() > 1 && address.back() == '/')
        address.remove_suffix(1); // "host/" reads as "host"
    return std::string(address);
}

// Where paths of the playlist start: at a top-level node they name, or else
// in the first node.
class TreeRoots {
public:
    explicit TreeRoots(const StationCatalogue& catalogue)
    {
        for (int row = 0; row < catalogue.topLevelCount(); ++row) {
            const CatalogueNode* top = catalogue.topLevel(row);
            if (top->isStation())
                continue; // holds no stations
            // The value is the node as the catalogue spells it, so a path written "jazz" joins an
            // existing "Jazz" instead of making a second one. Of two nodes with the same folded
            // text, the first is kept.
            m_topLevel.emplace(foldLetterCase(top->text()), encodeNodeKind(top->kind(), top->text()));
        }
        const CatalogueNode* first = catalogue.firstNode();
        // An empty catalogue has no first node, so the items name a new top node with the standard
        // text.
        m_first = first ? encodeNodeKind(first->kind(), first->text())
                        : encodeNodeKind(TopKind, StationCatalogue::TopNodeText);
    }

    // The tree items of a station's path, top level first.
    void appendPath(std::vector<std::string> groups, const std::string& name, TreeItems& items) const
    {
        if (groups.empty())
            groups.push_back(ImportedStationsGroup);
        // Levels count from 0 at the top. Groups Rock and 80s give Rock 0, 80s 1, station 2 when
        // Rock is a top-level group; otherwise the first node is 0, Rock 1, 80s 2, station 3.
        int level = 0;
        const auto top = m_topLevel.find(foldLetterCase(groups.front()));
        if (top != m_topLevel.end()) {
            items.push_back({level++, top->second});
            groups.erase(groups.begin());
        } else {
            items.push_back({level++, m_first});
        }
        for (const std::string& group : groups)
            items.push_back({level++, encodeNodeKind(GroupKind, group)});
        items.push_back({level, encodeNodeKind(StationKind, name)});
    }

private:
    std::unordered_map<std::string, std::string> m_topLevel; // folded text -> tree item text
    std::string m_first;
};

} // namespace

CatalogueImport importPlaylist(std::string_view bytes, const StationCatalogue& catalogue)
{
    const std::vector<PlaylistEntry> entries = readPlaylist(bytes);
    // Decided once for the whole file: a short title alone could be valid in both encodings.
    const bool utf8 = isUtf8(bytes);
    const TreeRoots roots(catalogue);

    const std::filesystem::path recordPath = catalogue.recordFile();
    // Held from the lookup to the replacement, so no other program of ours writes it meanwhile.
    StationRecordFile records(recordPath, StationRecordFile::Mode::Keep);
    const RecordNameIndex names(records);
    // The index knows only the names already on file. This set catches a name that comes twice in
    // the playlist: the second entry adds a tree path but no record, and raises neither count.
    std::unordered_set<std::string> newNames;
    std::string newRecords;

    CatalogueImport result;
    TreeItems incoming;
    for (const PlaylistEntry& entry : entries) {
        StationRecord rec;
        rec.playUrl = nodeText(entry.address, utf8);
        // Measured after the conversion, in the bytes the record would hold. The entry is dropped
        // before it reaches the tree, so no node is left without a record.
        if (rec.playUrl.size() > RecordLayout::PlayUrlCapacity) {
            ++result.tooLong;
            continue;
        }
        const StationTitle title = splitStationTitle(entry.title);
        std::string name = nodeText(title.name, utf8);
        if (name.empty())
            name = nameFromAddress(rec.playUrl);
        // Cut before the lookup, because the shortened name is the one on file; trimmed again
        // because the cut may fall just after a blank.
        rec.name = std::string(trimBlanks(cutToCharacters(name, RecordLayout::NameCapacity)));
        if (names.find(rec.name)) {
            ++result.existing;
        } else if (newNames.insert(rec.name).second) {
            newRecords += packRecord(rec);
            ++result.added;
        }
        std::vector<std::string> groups;
        // Groups that are blank after the conversion are dropped; if none is left, appendPath uses
        // the group for imported stations.
        for (const std::string& group : title.groups)
            if (std::string text = nodeText(group, utf8); !text.empty())
                groups.push_back(std::move(text));
        roots.appendPath(std::move(groups), rec.name, incoming);
    }

    result.tree = mergeTrees(catalogue.treeItems(), incoming);
    // Stays unset when no entry needs a record; the record file is then not read again, and the
    // tree is the only change passed on.
    std::optional<std::string> content;
    if (!newRecords.empty())
        content = appendedRecords(recordPath, readRecordFileBytes(recordPath), newRecords, result.keptTail);
    // The new records and their nodes go in together: a kill never leaves one without the other.
    commitCatalogue(catalogue.folder(), content, result.tree);
    return result;
}

QString partialRecordKeptText(const std::filesystem::path& kept)
{
    // A free function has no tr(), so the context is given by name. Translations are looked up by
    // this context and the exact sentence, so changing either loses them.
    return QCoreApplication::translate("CatalogueImport",
                                       "电台资料文件的末尾有不完整的资料，已另存为 %1；新的电台资料写在最后一个完整的资料之后。")
        .arg(QString::fromStdString(kept.string()));
}
