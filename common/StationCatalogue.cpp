/*
 * Holds the station tree in memory, builds it from lines that carry a depth, and flattens it into
 * such lines again. Each node is owned by its parent's child list, or by the top-level list, and
 * also stores its parent and row, which every structural change must keep in step with those
 * lists. Inserts, removals, moves and reloads run between an "about to" and a "was" call to the
 * listener, while a text change is told once, afterwards. Looking up a station's record goes to
 * the record file and does not touch the tree.
 */
#include "common/StationCatalogue.h"

#include "common/NodeKind.h"

#include <algorithm>

namespace {

// Listens to nothing, so that the catalogue needs no checks for a listener.
class NoListener : public CatalogueListener {
public:
    void aboutToReset() override {}
    void wasReset() override {}
    void aboutToInsert(const CatalogueNode*, int) override {}
    void wasInserted() override {}
    void aboutToRemove(const CatalogueNode*, int) override {}
    void wasRemoved() override {}
    void aboutToMove(const CatalogueNode*, int, const CatalogueNode*, int) override {}
    void wasMoved() override {}
    void textChanged(const CatalogueNode*) override {}
};

NoListener g_noListener; // stateless

// Visits a node before its children. A false from visit ends the whole walk, because each level of
// the recursion passes it up at once.
bool visitSubtree(CatalogueNode* node, const std::function<bool(CatalogueNode*)>& visit)
{
    if (!visit(node))
        return false;
    for (int row = 0; row < node->childCount(); ++row)
        if (!visitSubtree(node->child(row), visit))
            return false;
    return true;
}

} // namespace

const std::string StationCatalogue::TopNodeText = "\xC8\xAB\xC7\xF2\xB5\xE7\xCC\xA8";

// Every other kind, including a number unknown to the program, counts as a group when stations are
// added or nodes moved.
bool CatalogueNode::isStation() const
{
    return m_kind == StationKind;
}

// Climbs the parent links, so the cost is the depth of this node and not the size of the subtree.
// A null root gives false.
bool CatalogueNode::isInSubtreeOf(const CatalogueNode* root) const
{
    for (const CatalogueNode* node = this; node; node = node->m_parent)
        if (node == root)
            return true;
    return false;
}

StationCatalogue::StationCatalogue(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_listener(&g_noListener)
{
}

std::optional<StationRecord> StationCatalogue::findRecord(std::string_view name) const
{
    StationRecordFile records(recordFile(), StationRecordFile::Mode::ReadOnly);
    StationRecord found;
    if (!records.findByName(name, found))
        return std::nullopt;
    return found;
}

StationCatalogue::~StationCatalogue() = default;

// m_listener is never null, which lets the changing methods call it unchecked. The catalogue does
// not own the listener, so it must outlive its registration.
void StationCatalogue::setListener(CatalogueListener* listener)
{
    m_listener = listener ? listener : &g_noListener;
}

// Node pointers from before the call are invalid afterwards. The first item must have level 0, and
// no item may lie more than one level deeper than the one before it, since its parent is looked up
// in lastAtLevel.
void StationCatalogue::load(const TreeItems& items)
{
    m_listener->aboutToReset();
    m_topLevel.clear();
    std::vector<CatalogueNode*> lastAtLevel; // the node last placed at each depth
    for (const TreeItem& item : items) {
        DecodedNode decoded = decodeNodeKind(item.text);
        // The constructor is private and open only to StationCatalogue, so std::make_unique could
        // not call it.
        std::unique_ptr<CatalogueNode> node(new CatalogueNode(decoded.kind, std::move(decoded.text)));
        const auto level = static_cast<std::size_t>(item.level);
        CatalogueNode* parent = level == 0 ? nullptr : lastAtLevel[level - 1];
        Children& siblings = childrenOf(parent);
        node->m_parent = parent;
        node->m_row = static_cast<int>(siblings.size());
        siblings.push_back(std::move(node));
        // Forgets the deeper nodes of the branch just left. For nodes A, B, C, D at levels 0, 1,
        // 1, 0 the list goes {A}, {A, B}, {A, C}, {D}, so a later level 1 item goes under D.
        lastAtLevel.resize(level);
        lastAtLevel.push_back(siblings.back().get());
    }
    m_listener->wasReset();
}

void StationCatalogue::resetToTopNode()
{
    load({{0, encodeNodeKind(TopKind, TopNodeText)}});
}

TreeItems StationCatalogue::treeItems() const
{
    TreeItems items;
    // A lambda cannot name itself, so it receives itself as self; the stated return type is what
    // permits the recursive call.
    const auto append = [&items](const auto& self, const CatalogueNode* node, int level) -> void {
        items.push_back({level, encodeNodeKind(node->kind(), node->text())});
        for (int row = 0; row < node->childCount(); ++row)
            self(self, node->child(row), level + 1);
    };
    for (const auto& top : m_topLevel)
        append(append, top.get(), 0);
    return items;
}

void StationCatalogue::forEachNode(const std::function<void(CatalogueNode*)>& visit) const
{
    for (const auto& top : m_topLevel)
        visitSubtree(top.get(), [&visit](CatalogueNode* node) {
            visit(node);
            return true;
        });
}

std::size_t StationCatalogue::nodeCount() const
{
    std::size_t count = 0;
    forEachNode([&count](CatalogueNode*) { ++count; });
    return count;
}

CatalogueNode* StationCatalogue::findFirst(const std::function<bool(const CatalogueNode*)>& wanted) const
{
    CatalogueNode* found = nullptr;
    for (const auto& top : m_topLevel) {
        const bool goOn = visitSubtree(top.get(), [&](CatalogueNode* node) {
            if (!wanted(node))
                return true;
            found = node;
            return false;
        });
        // The false that ended visitSubtree covers one top-level node only, so this loop must stop
        // as well or a later match would replace the first.
        if (!goOn)
            break;
    }
    return found;
}

// Counts nodes in tree order from 0, so each call walks up to the wanted node. A negative index
// matches nothing and gives nullptr after a full walk.
CatalogueNode* StationCatalogue::nodeAt(int index) const
{
    int position = 0;
    return findFirst([&position, index](const CatalogueNode*) { return position++ == index; });
}

CatalogueNode* StationCatalogue::findByText(std::string_view text) const
{
    return findFirst([text](const CatalogueNode* node) { return node->text() == text; });
}

// row may run from 0 to the number of siblings, where the latter appends. Renumbering starts at
// row because it also gives the new node its own row.
CatalogueNode* StationCatalogue::insert(CatalogueNode* parent, int row, std::unique_ptr<CatalogueNode> node)
{
    Children& siblings = childrenOf(parent);
    m_listener->aboutToInsert(parent, row);
    node->m_parent = parent;
    CatalogueNode* inserted = siblings.insert(siblings.begin() + row, std::move(node))->get();
    renumber(siblings, static_cast<std::size_t>(row));
    m_listener->wasInserted();
    return inserted;
}

void StationCatalogue::renumber(Children& children, std::size_t from)
{
    for (std::size_t row = from; row < children.size(); ++row)
        children[row]->m_row = static_cast<int>(row);
}

// The name is compared only with the future siblings, groups among them, so the same name may
// exist elsewhere in the tree. With nothing selected in an empty catalogue there is no group to
// hold the station, and the result is nullptr.
CatalogueNode* StationCatalogue::addStation(const std::string& name, CatalogueNode* selected)
{
    CatalogueNode* parent = nullptr;
    int row = 0;
    if (selected && selected->isStation()) {
        parent = selected->parent();
        row = selected->row();
        if (!parent) // a station at the top level: no name check there
            return insert(nullptr, row, std::unique_ptr<CatalogueNode>(new CatalogueNode(StationKind, name)));
    } else {
        parent = selected ? selected : firstNode();
        if (!parent)
            return nullptr;
        row = parent->childCount();
    }
    const Children& siblings = parent->m_children;
    const bool taken = std::any_of(siblings.begin(), siblings.end(),
                                   [&name](const auto& sibling) { return sibling->text() == name; });
    if (taken)
        return nullptr;
    return insert(parent, row, std::unique_ptr<CatalogueNode>(new CatalogueNode(StationKind, name)));
}

CatalogueNode* StationCatalogue::addGroup(const std::string& name, CatalogueNode* selected)
{
    std::unique_ptr<CatalogueNode> node(new CatalogueNode(GroupKind, name));
    // A group is never put before the first node, which therefore stays first. In an empty
    // catalogue the new group becomes the first node itself.
    if (!selected || selected == firstNode()) {
        CatalogueNode* top = firstNode();
        return insert(top, top ? top->childCount() : 0, std::move(node));
    }
    return insert(selected->parent(), selected->row(), std::move(node));
}

bool StationCatalogue::move(CatalogueNode* source, CatalogueNode* target)
{
    if (!target)
        target = firstNode();
    // The subtree test also covers source == target. Without it a node could be hung below itself,
    // cut off from the top-level list.
    if (!source || !target || target->isInSubtreeOf(source))
        return false;

    const bool intoTarget = source->isStation() ? !target->isStation() : target == firstNode();
    CatalogueNode* const destinationParent = intoTarget ? target : target->parent();
    CatalogueNode* const sourceParent = source->parent();
    const int sourceRow = source->row();
    // Counted before the source is taken out, as item models count moves.
    const int destinationRow = intoTarget ? target->childCount() : target->row();
    // Putting the last child into its own parent again ends here too: with three children, row 2
    // has destination 3. The listener hears nothing, as the order does not change.
    if (destinationParent == sourceParent && (destinationRow == sourceRow || destinationRow == sourceRow + 1)) {
        // Already there: a move onto the next sibling keeps the order.
        return true;
    }

    m_listener->aboutToMove(sourceParent, sourceRow, destinationParent, destinationRow);
    Children& from = childrenOf(sourceParent);
    std::unique_ptr<CatalogueNode> taken = std::move(from[static_cast<std::size_t>(sourceRow)]);
    from.erase(from.begin() + sourceRow);
    renumber(from, static_cast<std::size_t>(sourceRow));
    Children& to = childrenOf(destinationParent);
    // Taking the source out shifts its later siblings down by one. Moving A before D in A B C D
    // has destination 3, but D is then at row 2, so inserting at 2 gives B C A D.
    const int row = (destinationParent == sourceParent && destinationRow > sourceRow) ? destinationRow - 1
                                                                                      : destinationRow;
    taken->m_parent = destinationParent;
    to.insert(to.begin() + row, std::move(taken));
    renumber(to, static_cast<std::size_t>(row));
    m_listener->wasMoved();
    return true;
}

void StationCatalogue::remove(CatalogueNode* node)
{
    if (!node)
        return;
    // Parent and row are read first because the erase below destroys the node and its whole
    // subtree; pointers into that subtree are invalid from then on.
    CatalogueNode* parent = node->parent();
    const int row = node->row();
    m_listener->aboutToRemove(parent, row);
    Children& siblings = childrenOf(parent);
    siblings.erase(siblings.begin() + row);
    renumber(siblings, static_cast<std::size_t>(row));
    m_listener->wasRemoved();
}

// Unlike remove, this needs a node that is not null. The new text is not compared with the
// siblings' texts.
void StationCatalogue::setText(CatalogueNode* node, std::string text)
{
    node->m_text = std::move(text);
    m_listener->textChanged(node);
}
