#pragma once
// The station tree on screen: a view of the station catalogue that selects
// one node at a time, and moves a node by drag and drop within itself.

#include "common/NodeSelection.h"
#include "player/StationTreeModel.h"

#include <QTreeView>

class StationTreeView : public QTreeView, public NodeSelection {
    Q_OBJECT
public:
    StationTreeView(StationTreeModel& model, QWidget* parent = nullptr);

    StationTreeModel& stationModel() const { return m_model; }
    StationCatalogue& catalogue() const { return m_model.catalogue(); }

    CatalogueNode* selectedNode() const override;
    // Selects node (its parents expanded), or nothing for nullptr.
    void selectNode(CatalogueNode* node) override;
    // The node under a point of the viewport; nullptr on empty space.
    CatalogueNode* nodeAt(const QPoint& point) const;
    QRect nodeRect(const CatalogueNode* node) const;

    // Moves source as a drop onto target (see StationCatalogue::move). The
    // moved node stays selected without a selection-change signal, and its
    // new parent is expanded. Returns whether it moved.
    [[nodiscard]] bool dropNode(CatalogueNode* source, CatalogueNode* target);

Q_SIGNALS:
    // The selected node changed, by the user or by a command.
    void selectedNodeChanged();
    // A node was moved by drag and drop.
    void nodeDropped();
    // A station to play: double-clicked, or Enter or keypad Enter on it
    // (on a group, Enter opens or closes it).
    void stationActivated(const CatalogueNode* station);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Enter, and the keyboard's ways to the context menu (the Menu key,
    // Shift+F10), which opens at the selected row.
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    StationTreeModel& m_model;
    bool m_quiet = false; // a move keeps the selection without telling anyone
};
