#include "NodeKind.h"
#include "StationTreeView.h"
#include "TreeShape.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Top[G[s1 s2 H[s3]] g2 s4], with kinds from the names: s.. stations, others groups.
void Fill(StationTreeView& tree)
{
    tree.LoadItems({{0, "2/Top"},
                    {1, "0/G"},
                    {2, "1/s1"},
                    {2, "1/s2"},
                    {2, "0/H"},
                    {3, "1/s3"},
                    {1, "0/g2"},
                    {1, "1/s4"}});
}

} // namespace

TEST(StationTreeView, DropRules)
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
        {"s1", nullptr, true, "Top[G[s2 H[s3]] g2 s4 s1]"},      // empty space: the first node
        {"g2", "Top", true, "Top[G[s1 s2 H[s3]] s4 g2]"},        // group onto the first node: its last child
        {"g2", "s1", true, "Top[G[g2 s1 s2 H[s3]] s4]"},         // group onto a station: before it
        {"H", "g2", true, "Top[G[s1 s2] H[s3] g2 s4]"},          // group onto a group: before it
        {"s1", "s2", true, "Top[G[s1 s2 H[s3]] g2 s4]"},         // onto the next sibling: unchanged
        {"s1", "s1", false, "Top[G[s1 s2 H[s3]] g2 s4]"},        // onto itself
        {"G", "s3", false, "Top[G[s1 s2 H[s3]] g2 s4]"},         // into its own subtree
        {"G", "H", false, "Top[G[s1 s2 H[s3]] g2 s4]"},
        {"H", nullptr, true, "Top[G[s1 s2] g2 s4 H[s3]]"},       // group onto empty space: into the first node
    };
    for (const Case& c : cases) {
        StationTreeView tree;
        Fill(tree);
        QTreeWidgetItem* source = FindNode(tree, QString::fromUtf8(c.source));
        tree.Select(source);
        QSignalSpy selectionChanges(&tree, &QTreeWidget::itemSelectionChanged);
        QTreeWidgetItem* target = c.target ? FindNode(tree, QString::fromUtf8(c.target)) : nullptr;
        EXPECT_EQ(c.moved, tree.DropNode(source, target)) << c.source << " onto " << (c.target ? c.target : "nothing");
        EXPECT_EQ(QString::fromUtf8(c.shape), TreeShape(tree)) << c.source << " onto " << (c.target ? c.target : "nothing");
        EXPECT_EQ(source, tree.Selected()) << "the moved node stays selected";
        EXPECT_EQ(0, selectionChanges.count()) << "a move signals no selection change";
        if (c.moved && source->parent()) {
            EXPECT_TRUE(source->parent()->isExpanded());
        }
    }
}

TEST(StationTreeView, SavesKindsInTheFileTextOnly)
{
    StationTreeView tree;
    Fill(tree);
    EXPECT_EQ(QStringLiteral("s1"), FindNode(tree, QStringLiteral("s1"))->text(0));
    const TreeItems saved = tree.SavedItems();
    ASSERT_EQ(8u, saved.size());
    EXPECT_EQ((TreeItem{2, "0/H"}), saved[4]);
    EXPECT_EQ((TreeItem{3, "1/s3"}), saved[5]);
    EXPECT_EQ(saved, tree.SavedItems()) << "saving twice prefixes once";
}
