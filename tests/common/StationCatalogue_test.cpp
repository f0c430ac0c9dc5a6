/*
 * Tests the station tree: loading and saving it as a list of depths and prefixed texts, finding
 * nodes, and the rules that decide where a moved or added node lands. Trees are compared as short
 * strings such as "Top[G[s1 s2] g2]", which makes a misplaced node visible at once. A listener
 * attached to the fixture's catalogue checks the rows announced before a change and walks the
 * whole tree after it, so the move and add tests also check the notices.
 */
#include "common/NodeKind.h"
#include "common/StationCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Top[G[s1 s2 H[s3]] g2 s4], with kinds from the names: s.. stations, others groups.
const TreeItems Sample{{0, "2/Top"}, {1, "0/G"}, {2, "1/s1"}, {2, "1/s2"},
                       {2, "0/H"},   {3, "1/s3"}, {1, "0/g2"}, {1, "1/s4"}};

// Writes a node's text, then its children in brackets by recursion. A childless group looks just
// like a station, so "H" without brackets is an emptied group; kinds have to be checked
// separately.
std::string shapeOf(const CatalogueNode* node)
{
    std::string shape = node->text();
    if (node->childCount() == 0)
        return shape;
    shape += '[';
    for (int row = 0; row < node->childCount(); ++row)
        shape += (row ? " " : "") + shapeOf(node->child(row));
    return shape + ']';
}

// Joins the top-level nodes with blanks; an empty catalogue gives an empty string.
std::string shapeOf(const StationCatalogue& catalogue)
{
    std::string shape;
    for (int row = 0; row < catalogue.topLevelCount(); ++row)
        shape += (row ? " " : "") + shapeOf(catalogue.topLevel(row));
    return shape;
}

// Checks what an item model relies on: every notice names the rows as they
// are when it arrives, and parents and rows agree after every change.
class CheckingListener : public CatalogueListener {
public:
    explicit CheckingListener(const StationCatalogue& catalogue) : m_catalogue(catalogue) {}

    void aboutToReset() override { m_log.push_back("reset"); }
    void wasReset() override { checkRows(); }
    // Comes before the change, so the row is judged against the old count and may equal it, which
    // means insertion at the end.
    void aboutToInsert(const CatalogueNode* parent, int row) override
    {
        EXPECT_LE(row, count(parent));
        m_log.push_back("insert " + name(parent) + " " + std::to_string(row));
    }
    void wasInserted() override { checkRows(); }
    // The row must exist at this moment, so here the count itself is out of range.
    void aboutToRemove(const CatalogueNode* parent, int row) override
    {
        EXPECT_LT(row, count(parent));
        m_log.push_back("remove " + name(parent) + " " + std::to_string(row));
    }
    void wasRemoved() override { checkRows(); }
    // Both rows are counted before the node is taken out. The destination is the row it will stand
    // in front of, and may equal the count to append.
    void aboutToMove(const CatalogueNode* sourceParent, int sourceRow, const CatalogueNode* destinationParent,
                     int destinationRow) override
    {
        EXPECT_LT(sourceRow, count(sourceParent));
        EXPECT_LE(destinationRow, count(destinationParent));
        // Within one parent, going in front of itself or of its next sibling changes nothing: row
        // 0 moved to 0 or 1 stays first. Such a drop must not be announced at all.
        if (sourceParent == destinationParent) {
            EXPECT_NE(sourceRow, destinationRow);
            EXPECT_NE(sourceRow + 1, destinationRow) << "a move item models refuse";
        }
        m_log.push_back("move " + name(sourceParent) + " " + std::to_string(sourceRow) + " " + name(destinationParent)
                        + " " + std::to_string(destinationRow));
    }
    void wasMoved() override { checkRows(); }
    // Arrives after the change, so the log shows the new text.
    void textChanged(const CatalogueNode* node) override { m_log.push_back("text " + node->text()); }

    const std::vector<std::string>& log() const { return m_log; }

private:
    // A null parent stands for the top level, whose nodes are counted by the catalogue itself.
    int count(const CatalogueNode* parent) const
    {
        return parent ? parent->childCount() : m_catalogue.topLevelCount();
    }
    static std::string name(const CatalogueNode* node) { return node ? node->text() : "<top>"; }
    // Walks the entire tree and not just the rows announced, because a change also shifts the
    // siblings behind it.
    void checkRows() const
    {
        for (int row = 0; row < m_catalogue.topLevelCount(); ++row)
            checkSubtree(m_catalogue.topLevel(row), nullptr, row);
    }
    // Compares the parent and row that a node reports with the place where the walk found it.
    static void checkSubtree(const CatalogueNode* node, const CatalogueNode* parent, int row)
    {
        EXPECT_EQ(parent, node->parent()) << node->text();
        EXPECT_EQ(row, node->row()) << node->text();
        for (int child = 0; child < node->childCount(); ++child)
            checkSubtree(node->child(child), node, child);
    }

    const StationCatalogue& m_catalogue;
    std::vector<std::string> m_log;
};

class CatalogueTest : public ::testing::Test {
protected:
    // Loading comes before the listener is attached, so a test's log starts empty.
    void SetUp() override
    {
        catalogue.load(Sample);
        catalogue.setListener(&listener);
    }
    // Null passes through as null, which lets the tables below express "nothing selected" and
    // "empty space". Texts repeated in the tree give the first match.
    CatalogueNode* node(const char* text) const { return text ? catalogue.findByText(text) : nullptr; }

    StationCatalogue catalogue;
    // Declared after the catalogue because its initializer binds a reference to it.
    CheckingListener listener{catalogue};
};

} // namespace

TEST_F(CatalogueTest, LoadsKindsAndSavesThemInTheFileTextOnly)
{
    EXPECT_EQ("Top[G[s1 s2 H[s3]] g2 s4]", shapeOf(catalogue));
    EXPECT_EQ(TopKind, node("Top")->kind());
    EXPECT_TRUE(node("s3")->isStation());
    EXPECT_FALSE(node("H")->isStation());
    // Nodes hold the bare text and the kind apart; the prefix is put back only in the saved list,
    // which therefore equals the one loaded.
    EXPECT_EQ(Sample, catalogue.treeItems());
    EXPECT_EQ(Sample, catalogue.treeItems()) << "saving twice prefixes once";
    EXPECT_EQ(8u, catalogue.nodeCount());
}

TEST_F(CatalogueTest, FindsNodesInTreeOrder)
{
    // Depth first, the numbers are Top 0, G 1, the x inside G 2, the x beside it 3 and Other 4.
    // Numbers outside 0 to 4 give null.
    catalogue.load({{0, "2/Top"}, {1, "0/G"}, {2, "1/x"}, {1, "1/x"}, {0, "0/Other"}});
    EXPECT_EQ(catalogue.firstNode()->child(0)->child(0), catalogue.findByText("x")) << "the first of two";
    EXPECT_EQ(nullptr, catalogue.findByText("X")) << "exact bytes";
    EXPECT_EQ("G", catalogue.nodeAt(1)->text());
    EXPECT_EQ("Other", catalogue.nodeAt(4)->text());
    EXPECT_EQ(nullptr, catalogue.nodeAt(5));
    EXPECT_EQ(nullptr, catalogue.nodeAt(-1));
}

TEST_F(CatalogueTest, KeepsUnknownKindsAndTextsWithoutPrefix)
{
    // Saving normalizes: "Top" gains the prefix "0/", and "x/y/z" comes back as "0/y/z" because
    // its unreadable prefix was dropped at loading. Kind 7 is kept though it has no name here.
    catalogue.load({{0, "Top"}, {1, "7/odd"}, {1, "x/y/z"}});
    EXPECT_EQ((TreeItems{{0, "0/Top"}, {1, "7/odd"}, {1, "0/y/z"}}), catalogue.treeItems());
}

TEST_F(CatalogueTest, TopNodeOnlyWhenThereIsNoFile)
{
    catalogue.resetToTopNode();
    // The text is spelled as byte escapes, so the comparison does not depend on the encoding of
    // this source.
    EXPECT_EQ((TreeItems{{0, "2/\xC8\xAB\xC7\xF2\xB5\xE7\xCC\xA8"}}), catalogue.treeItems());
}

// Dropping on a station puts the node before it. Dropping on a group puts a station inside, but
// another group before it, except that the first node takes groups inside too. A drop that leaves
// the node where it was still counts as done, and false is kept for a node dropped on itself or
// below itself, which would cut its subtree off from the tree.
TEST_F(CatalogueTest, DropRules)
{
    struct Case {
        const char* source;
        const char* target; // nullptr: empty space below the nodes
        bool moved;
        const char* shape;
    } cases[] = {
        {"s1", "g2", true, "Top[G[s2 H[s3]] g2[s1] s4]"},        // station onto a group: its last child
        {"s1", "Top", true, "Top[G[s2 H[s3]] g2 s4 s1]"},        // station onto the top node
        {"s3", "s1", true, "Top[G[s3 s1 s2 H] g2 s4]"},          // station onto a station: just before it
        {"s4", "s3", true, "Top[G[s1 s2 H[s4 s3]] g2]"},
        {"s2", "s1", true, "Top[G[s2 s1 H[s3]] g2 s4]"},         // back past its sibling
        {"s1", "H", true, "Top[G[s2 H[s3 s1]] g2 s4]"},          // into a sibling group
        {"s1", nullptr, true, "Top[G[s2 H[s3]] g2 s4 s1]"},      // empty space: the first node
        {"g2", "Top", true, "Top[G[s1 s2 H[s3]] s4 g2]"},        // group onto the first node: its last child
        {"g2", "s1", true, "Top[G[g2 s1 s2 H[s3]] s4]"},         // group onto a station: before it
        {"H", "g2", true, "Top[G[s1 s2] H[s3] g2 s4]"},          // group onto a group: before it
        {"s1", "s2", true, "Top[G[s1 s2 H[s3]] g2 s4]"},         // onto the next sibling: unchanged
        {"s4", "Top", true, "Top[G[s1 s2 H[s3]] g2 s4]"},        // the last child onto its parent: unchanged
        {"s1", "s1", false, "Top[G[s1 s2 H[s3]] g2 s4]"},        // onto itself
        {"G", "s3", false, "Top[G[s1 s2 H[s3]] g2 s4]"},         // into its own subtree
        {"G", "H", false, "Top[G[s1 s2 H[s3]] g2 s4]"},
        {"H", nullptr, true, "Top[G[s1 s2] g2 s4 H[s3]]"},       // group onto empty space: into the first node
    };
    for (const Case& c : cases) {
        // Every case starts from the same tree, and its nodes are looked up only after the load.
        catalogue.load(Sample);
        const std::string what = std::string(c.source) + " onto " + (c.target ? c.target : "nothing");
        CatalogueNode* source = node(c.source);
        EXPECT_EQ(c.moved, catalogue.move(source, node(c.target))) << what;
        EXPECT_EQ(c.shape, shapeOf(catalogue)) << what;
        // Pointers held elsewhere to the moved node must stay usable, so the node is relinked and
        // not rebuilt.
        EXPECT_EQ(source, node(c.source)) << what << ": the same node, not a copy";
    }
}

// A new station goes before a selected station or to the end of a selected group. It is refused,
// with null, if a direct child of the receiving node has its name, group or station alike. Deeper
// nodes do not count: "s3" can be added to G although H holds one.
TEST_F(CatalogueTest, AddStationRules)
{
    struct Case {
        const char* what;
        const char* selected; // nullptr: nothing selected
        const char* name;
        bool added;
        const char* shape;
    } cases[] = {
        {"before a selected station", "s2", "new", true, "Top[G[s1 new s2 H[s3]] g2 s4]"},
        {"at the end of a selected group", "H", "new", true, "Top[G[s1 s2 H[s3 new]] g2 s4]"},
        {"into an empty group", "g2", "new", true, "Top[G[s1 s2 H[s3]] g2[new] s4]"},
        {"into the first node when nothing is selected", nullptr, "new", true, "Top[G[s1 s2 H[s3]] g2 s4 new]"},
        {"a sibling has the name", "s2", "s1", false, "Top[G[s1 s2 H[s3]] g2 s4]"},
        {"a group beside it has the name", "s1", "H", false, "Top[G[s1 s2 H[s3]] g2 s4]"},
        {"the name only further down", "s1", "s3", true, "Top[G[s3 s1 s2 H[s3]] g2 s4]"},
        {"a child of the group has the name", "G", "s2", false, "Top[G[s1 s2 H[s3]] g2 s4]"},
    };
    for (const Case& c : cases) {
        catalogue.load(Sample);
        // The selected node is looked up before the call adds anything, so a new node of the same
        // name cannot be picked.
        CatalogueNode* added = catalogue.addStation(c.name, node(c.selected));
        EXPECT_EQ(c.added, added != nullptr) << c.what;
        EXPECT_EQ(c.shape, shapeOf(catalogue)) << c.what;
        if (added) {
            EXPECT_TRUE(added->isStation()) << c.what;
        }
    }
}

TEST_F(CatalogueTest, AddStationBesideATopLevelStationIgnoresNames)
{
    // A top-level station has no parent node whose children could be compared, so the duplicate is
    // accepted. The shape reads the same whichever of the two is new.
    catalogue.load({{0, "2/Top"}, {0, "1/loose"}});
    ASSERT_NE(nullptr, catalogue.addStation("loose", node("loose")));
    EXPECT_EQ("Top loose loose", shapeOf(catalogue));
}

// Unlike a station, a new group goes before a selected group, not into it, unless that is the
// first node. Names are not compared, so no case here is refused.
TEST_F(CatalogueTest, AddGroupRules)
{
    struct Case {
        const char* what;
        const char* selected;
        const char* name;
        const char* shape;
    } cases[] = {
        {"nothing selected: end of the first node", nullptr, "N", "Top[G[s1 s2 H[s3]] g2 s4 N]"},
        {"first node selected: its end", "Top", "N", "Top[G[s1 s2 H[s3]] g2 s4 N]"},
        {"a station selected: before it", "s3", "N", "Top[G[s1 s2 H[N s3]] g2 s4]"},
        {"a group selected: before it", "H", "N", "Top[G[s1 s2 N H[s3]] g2 s4]"},
        {"a sibling's name: a second node", "g2", "G", "Top[G[s1 s2 H[s3]] G g2 s4]"},
    };
    for (const Case& c : cases) {
        catalogue.load(Sample);
        CatalogueNode* added = catalogue.addGroup(c.name, node(c.selected));
        EXPECT_EQ(GroupKind, added->kind()) << c.what;
        EXPECT_EQ(c.shape, shapeOf(catalogue)) << c.what;
    }
}

TEST_F(CatalogueTest, AddGroupToAnEmptyCatalogueMakesATopLevelNode)
{
    // With no first node to receive it, the group becomes the first node itself.
    catalogue.load({});
    ASSERT_NE(nullptr, catalogue.addGroup("N", nullptr));
    EXPECT_EQ("N", shapeOf(catalogue));
}

TEST_F(CatalogueTest, RemoveTakesTheSubtree)
{
    // G takes s1, s2, H and s3 with it, leaving only its former siblings under Top.
    catalogue.remove(node("G"));
    EXPECT_EQ("Top[g2 s4]", shapeOf(catalogue));
    catalogue.remove(node("s4"));
    EXPECT_EQ("Top[g2]", shapeOf(catalogue));
}

TEST_F(CatalogueTest, ListenerHearsEveryChangeWithRowsAsTheyWere)
{
    // s4 is at row 2 of Top and s1 at row 0 of G, hence "move Top 2 G 0". G now holds s4 s1 s2 H.
    EXPECT_TRUE(catalogue.move(node("s4"), node("s1")));
    EXPECT_TRUE(catalogue.move(node("s1"), node("s2"))); // onto the next sibling: no notice
    // H has been pushed to row 3 by the arrival of s4, so N is inserted there.
    catalogue.addGroup("N", node("H"));
    catalogue.setText(node("s3"), "renamed");
    catalogue.remove(node("g2"));
    // G is now s4 s1 s2 N H, with s2 at row 2. With g2 removed Top has one child, so the end is
    // row 1.
    EXPECT_TRUE(catalogue.move(node("s2"), node("Top")));
    EXPECT_EQ((std::vector<std::string>{"move Top 2 G 0", "insert G 3", "text renamed", "remove Top 1",
                                        "move G 2 Top 1"}),
              listener.log());
}
