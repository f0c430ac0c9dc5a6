#include "player/StationTreeView.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

StationTreeView::StationTreeView(StationTreeModel& model, QWidget* parent)
    : QTreeView(parent), m_model(model)
{
    setModel(&m_model);
    setHeaderHidden(true);
    setIndentation(19);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_quiet)
            Q_EMIT selectedNodeChanged();
    });
    // The press before selected the node; a group opens or closes as Qt does it.
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (const CatalogueNode* node = selectedNode(); node && node->isStation())
            Q_EMIT stationActivated(node);
    });
}

void StationTreeView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        if (const CatalogueNode* node = selectedNode(); node && node->isStation()) {
            Q_EMIT stationActivated(node);
        } else if (node) {
            const QModelIndex index = currentIndex();
            setExpanded(index, !isExpanded(index));
        }
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Menu && plain)
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        const QModelIndex current = currentIndex();
        const QPoint at = current.isValid() ? visualRect(current).bottomLeft() : QPoint(0, 0);
        Q_EMIT customContextMenuRequested(at);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

CatalogueNode* StationTreeView::selectedNode() const
{
    // Single selection and a single column leave at most one index in this list.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : StationTreeModel::nodeOf(selected.front());
}

void StationTreeView::selectNode(CatalogueNode* node)
{
    if (!node) {
        selectionModel()->clearSelection();
        // clearSelection() keeps the current index, so it is cleared as well; otherwise the Menu
        // key would still open at the old row.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = m_model.indexOf(node);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index); // expands the node's parents
}

CatalogueNode* StationTreeView::nodeAt(const QPoint& point) const
{
    return StationTreeModel::nodeOf(indexAt(point));
}

QRect StationTreeView::nodeRect(const CatalogueNode* node) const
{
    return visualRect(m_model.indexOf(node));
}

bool StationTreeView::dropNode(CatalogueNode* source, CatalogueNode* target)
{
    // The dragged node is the selected one; it stays selected, quietly.
    const bool wasSelected = source && source == selectedNode();
    // Covers the move and the reselection below, so listeners do not take the moved node for a new
    // choice. It must be reset on both outcomes.
    m_quiet = true;
    const bool moved = catalogue().move(source, target);
    if (moved) {
        // Indexes are asked for afresh after the move, since the node's row and parent may have
        // changed. A node now at the top level has no parent to expand.
        if (CatalogueNode* parent = source->parent())
            expand(m_model.indexOf(parent));
        if (wasSelected)
            selectionModel()->setCurrentIndex(m_model.indexOf(source), QItemSelectionModel::ClearAndSelect);
    }
    m_quiet = false;
    return moved;
}

void StationTreeView::mousePressEvent(QMouseEvent* event)
{
    // A right click selects the node under the pointer, or nothing.
    if (event->button() == Qt::RightButton) {
        // The selection changes on the press, before a context menu opens, so its commands work on
        // the node that was clicked. The base class is not called, so a right press starts no
        // drag.
        selectNode(nodeAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void StationTreeView::startDrag(Qt::DropActions)
{
    // Our own drag: the drop moves the node itself, and the view must never
    // remove the dragged rows afterwards as it would for a plain move.
    CatalogueNode* node = selectedNode();
    if (!node)
        return;
    const QModelIndex index = m_model.indexOf(node);
    auto* drag = new QDrag(this);
    drag->setMimeData(m_model.mimeData({index}));
    drag->setPixmap(m_model.data(index, Qt::DecorationRole).value<QIcon>().pixmap(iconSize(), devicePixelRatioF()));
    drag->exec(Qt::MoveAction);
}

void StationTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags begun in this tree are taken; the drop moves the selected node, which a foreign
    // drag would have nothing to do with.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StationTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class goes first because it may refuse the place; the acceptance below then
    // overrides that.
    QTreeView::dragMoveEvent(event); // scrolling and the drop indicator
    if (event->source() == this)
        event->acceptProposedAction(); // every place accepts the drop
}

void StationTreeView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Empty space gives a null target, which is passed on for the catalogue to decide.
    // nodeDropped() is sent only when the node really moved.
    if (dropNode(selectedNode(), nodeAt(event->position().toPoint())))
        Q_EMIT nodeDropped();
    // We moved the node ourselves; the view must not remove anything.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
