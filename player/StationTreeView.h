#pragma once
// The station tree (dtTree): groups and stations with their node kinds, and
// the crossing between the tree file's bytes and the nodes on screen.

#include "TreeText.h"

#include <QIcon>
#include <QTreeWidget>

#include <string>
#include <vector>

class StationTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit StationTreeView(QWidget* parent = nullptr);

    // Empties the tree and adds the nodes of a tree text, decoding their kinds.
    void LoadItems(const TreeItems& items);
    // The nodes as tree-text lines with their kind prefixes.
    TreeItems SavedItems() const;

    QTreeWidgetItem* NewNode(int kind, const std::string& text);
    void SetNodeText(QTreeWidgetItem* node, const std::string& text);

    static int KindOf(const QTreeWidgetItem* node);
    static bool IsStation(const QTreeWidgetItem* node);
    // The node's text as data-file bytes.
    static std::string TextOf(const QTreeWidgetItem* node);

    // Nodes in tree order: each node, then its subtree.
    std::vector<QTreeWidgetItem*> NodesInOrder() const;
    QTreeWidgetItem* NodeAt(int index) const; // nullptr past the end
    QTreeWidgetItem* FirstNode() const { return topLevelItem(0); }
    QTreeWidgetItem* Selected() const;
    void Select(QTreeWidgetItem* node);

    // Moves source as a drop onto target (the first node when there is none
    // under the drop point): a station goes into a group or before a
    // station; a group goes into the first node or before any other node.
    // Nothing moves onto the source itself or into its own subtree. Returns
    // whether it moved; the selection is kept and no change is signalled.
    bool DropNode(QTreeWidgetItem* source, QTreeWidgetItem* target);
    static bool IsInSubtreeOf(const QTreeWidgetItem* node, const QTreeWidgetItem* root);

Q_SIGNALS:
    // A node was moved by drag and drop.
    void NodeDropped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QIcon FIcons[3];
};
