/*
 * Checks the tree view and its model over a small catalogue. Changes are made either through the
 * view, by selecting and dropping nodes, or directly in the catalogue, and the model has to show
 * them without being reset by the test. Nodes are found by their text, and the model turns a node
 * into the index the view works with.
 */
#include "player/StationTreeView.h"
#include "tests/player/TreeShape.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Top[G[s1 s2 H[s3]] g2 s4]; the drop rules themselves are the catalogue's.
class StationTree : public ::testing::Test {
protected:
    // In each pair the number is the depth and the digit before the slash the kind, so {3, "1/s3"}
    // is a station inside H. The drop test calls this again to get the starting tree back.
    void SetUp() override
    {
        catalogue.load({{0, "2/Top"}, {1, "0/G"}, {2, "1/s1"}, {2, "1/s2"},
                        {2, "0/H"},   {3, "1/s3"}, {1, "0/g2"}, {1, "1/s4"}});
    }
    CatalogueNode* node(const char* text) const { return catalogue.findByText(text); }

    // The order of these three matters: the model is built on the catalogue and the view on the
    // model.
    StationCatalogue catalogue;
    StationTreeModel model{catalogue};
    StationTreeView tree{model};
};

} // namespace

TEST_F(StationTree, DroppedNodeStaysSelectedQuietlyUnderAnExpandedParent)
{
    // A station can be a target too, as s4 onto s3 shows. G is refused because s3 lies inside it,
    // and s1 because it is its own target.
    struct Case {
        const char* source;
        const char* target;
        bool moved;
    } cases[] = {{"s1", "g2", true}, {"s4", "s3", true}, {"G", "s3", false}, {"s1", "s1", false}};
    for (const Case& c : cases) {
        // An earlier case may have moved nodes, so the tree is loaded afresh and the nodes are
        // looked up only after that.
        SetUp();
        CatalogueNode* source = node(c.source);
        tree.selectNode(source);
        // Created after selectNode, so that the selection made for the case is not counted.
        QSignalSpy selectionChanges(&tree, &StationTreeView::selectedNodeChanged);
        EXPECT_EQ(c.moved, tree.dropNode(source, node(c.target))) << c.source << " onto " << c.target;
        EXPECT_EQ(source, tree.selectedNode()) << c.source << ": the moved node stays selected";
        EXPECT_EQ(0, selectionChanges.count()) << c.source << ": a move signals no selection change";
        if (c.moved) {
            EXPECT_TRUE(tree.isExpanded(model.indexOf(source->parent()))) << c.source;
        }
    }
}

TEST_F(StationTree, ShowsDecodedTextsAndFollowsTheCatalogue)
{
    catalogue.load({{0, "2/\xC8\xAB\xC7\xF2\xB5\xE7\xCC\xA8"}, {1, "1/\xD6\xD0"}});
    const QModelIndex top = model.index(0, 0);
    EXPECT_EQ(QStringLiteral("全球电台"), model.data(top).toString());
    EXPECT_EQ(1, model.rowCount(top));
    EXPECT_EQ(top, model.parent(model.index(0, 0, top)));

    // The new group goes in before the station it is given, so it takes row 0 and the station
    // moves to row 1.
    CatalogueNode* added = catalogue.addGroup("new", catalogue.firstNode()->child(0));
    EXPECT_EQ(2, model.rowCount(top));
    EXPECT_EQ(QStringLiteral("new"), model.data(model.index(0, 0, top)).toString());
    catalogue.setText(added, "renamed");
    EXPECT_EQ(QStringLiteral("renamed"), model.data(model.indexOf(added)).toString());
    catalogue.remove(added);
    EXPECT_EQ(1, model.rowCount(top));
}

TEST_F(StationTree, SelectingANodeExpandsItsParents)
{
    tree.selectNode(node("s3"));
    EXPECT_TRUE(tree.isExpanded(model.indexOf(node("H"))));
    EXPECT_TRUE(tree.isExpanded(model.indexOf(node("G"))));
    EXPECT_EQ(node("s3"), tree.selectedNode());
    tree.selectNode(nullptr);
    EXPECT_EQ(nullptr, tree.selectedNode());
}
