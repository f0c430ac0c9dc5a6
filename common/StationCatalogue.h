#pragma once
// The station catalogue: the tree of groups and stations that the tree file
// holds, and the operations every window shares on it — loading and saving,
// finding a node by its text, inserting a station or a group where the
// editors put them, moving a node as a drop does, deleting a subtree. Texts
// are bytes of the data code page. A listener hears of every change before
// and after it is made, as an item model must.

#include "common/StationRecordFile.h"
#include "common/TreeText.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StationCatalogue;

class CatalogueNode {
public:
    int kind() const { return m_kind; } // NodeKind, or any number the file gave
    bool isStation() const;
    const std::string& text() const { return m_text; }
    CatalogueNode* parent() const { return m_parent; }
    int row() const { return m_row; } // among the parent's children, or the top-level nodes
    int childCount() const { return static_cast<int>(m_children.size()); }
    CatalogueNode* child(int row) const { return m_children[static_cast<std::size_t>(row)].get(); }
    // Whether this node is root or lies below it.
    bool isInSubtreeOf(const CatalogueNode* root) const;

private:
    friend class StationCatalogue;
    CatalogueNode(int kind, std::string text) : m_kind(kind), m_text(std::move(text)) {}

    int m_kind;
    std::string m_text;
    CatalogueNode* m_parent = nullptr;
    int m_row = 0;
    std::vector<std::unique_ptr<CatalogueNode>> m_children;
};

// Told of each change; parent nullptr stands for the top level.
class CatalogueListener {
public:
    virtual ~CatalogueListener() = default;
    virtual void aboutToReset() = 0;
    virtual void wasReset() = 0;
    virtual void aboutToInsert(const CatalogueNode* parent, int row) = 0;
    virtual void wasInserted() = 0;
    virtual void aboutToRemove(const CatalogueNode* parent, int row) = 0;
    virtual void wasRemoved() = 0;
    // destinationRow counts as before the node is taken out.
    virtual void aboutToMove(const CatalogueNode* sourceParent, int sourceRow, const CatalogueNode* destinationParent,
                             int destinationRow) = 0;
    virtual void wasMoved() = 0;
    virtual void textChanged(const CatalogueNode* node) = 0;
};

class StationCatalogue {
public:
    // "全球电台" in the data code page: the top node of a new catalogue.
    static const std::string TopNodeText;
    static constexpr char TreeFileName[] = "dttree.dat";
    static constexpr char RecordFileName[] = "dtlb.dat";

    // folder: the application folder that holds the data files.
    explicit StationCatalogue(std::filesystem::path folder = {});
    ~StationCatalogue();
    StationCatalogue(const StationCatalogue&) = delete;
    StationCatalogue& operator=(const StationCatalogue&) = delete;

    // One listener at a time; nullptr for none.
    void setListener(CatalogueListener* listener);

    // The folder of the data files ("." for the working folder).
    std::filesystem::path folder() const { return m_folder.empty() ? std::filesystem::path(".") : m_folder; }
    std::filesystem::path treeFile() const { return m_folder / TreeFileName; }
    std::filesystem::path recordFile() const { return m_folder / RecordFileName; }
    // The record of the named station (first match, exact bytes), read from
    // the record file opened read-only for this lookup; nothing when no
    // record has the name. Throws FileOpenError when the file is missing or held.
    std::optional<StationRecord> findRecord(std::string_view name) const;

    // Replaces every node with those of a tree text (kind prefixes decoded).
    void load(const TreeItems& items);
    // Only the top node "全球电台", as a catalogue without a tree file starts.
    void resetToTopNode();
    // The nodes as tree-text lines with their kind prefixes, in tree order.
    TreeItems treeItems() const;

    int topLevelCount() const { return static_cast<int>(m_topLevel.size()); }
    CatalogueNode* topLevel(int row) const { return m_topLevel[static_cast<std::size_t>(row)].get(); }
    CatalogueNode* firstNode() const { return m_topLevel.empty() ? nullptr : m_topLevel.front().get(); }
    // The node at a position of the tree order; nullptr past the end.
    CatalogueNode* nodeAt(int index) const;
    // The first node in tree order with exactly that text; nullptr if none.
    CatalogueNode* findByText(std::string_view text) const;
    // Visits each node in tree order: a node, then its subtree.
    void forEachNode(const std::function<void(CatalogueNode*)>& visit) const;
    std::size_t nodeCount() const;

    // A new station, as the station editor adds one: before a selected
    // station, or at the end of a selected group (the first node when
    // nothing is selected). Nothing when a node beside it already has the
    // name (nullptr then).
    CatalogueNode* addStation(const std::string& name, CatalogueNode* selected);
    // A new group, as the group dialog adds one: at the end of the first
    // node when nothing or the first node is selected, else before the
    // selected node. Names are never compared.
    CatalogueNode* addGroup(const std::string& name, CatalogueNode* selected);
    // Moves source as a drop onto target (the first node when none): a
    // station goes into a group or before a station; a group goes into the
    // first node or before any other node. Nothing moves onto itself or into
    // its own subtree. Returns whether it moved.
    [[nodiscard]] bool move(CatalogueNode* source, CatalogueNode* target);
    // Deletes node and its subtree.
    void remove(CatalogueNode* node);
    void setText(CatalogueNode* node, std::string text);

private:
    using Children = std::vector<std::unique_ptr<CatalogueNode>>;
    Children& childrenOf(CatalogueNode* parent) { return parent ? parent->m_children : m_topLevel; }
    CatalogueNode* insert(CatalogueNode* parent, int row, std::unique_ptr<CatalogueNode> node);
    // The first node in tree order that wanted accepts; nullptr if none.
    CatalogueNode* findFirst(const std::function<bool(const CatalogueNode*)>& wanted) const;
    static void renumber(Children& children, std::size_t from);

    std::filesystem::path m_folder;
    Children m_topLevel;
    CatalogueListener* m_listener = nullptr;
};
