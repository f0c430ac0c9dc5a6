#pragma once
// The node a command works on: the station tree's selection, as the editing
// dialogs see it without knowing the window that shows the tree.

class CatalogueNode;

class NodeSelection {
public:
    virtual ~NodeSelection() = default;
    virtual CatalogueNode* selectedNode() const = 0;
    virtual void selectNode(CatalogueNode* node) = 0;
};
