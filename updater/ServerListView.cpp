/*
 * Sets up a tree widget as a flat list and translates its selection to and from row numbers. The
 * release is passed to the base class before rowClicked is emitted, so a slot that calls
 * selectedRow sees the selection the click left behind.
 */
#include "updater/ServerListView.h"

#include <QHeaderView>
#include <QMouseEvent>

ServerListView::ServerListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
}

int ServerListView::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
}

void ServerListView::selectRow(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        item->setSelected(true);
    } else {
        // Reached for -1 and for a row past the end, as topLevelItem returns null for both.
        clearSelection();
    }
}

void ServerListView::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid())
        clearSelection();
    QTreeWidget::mousePressEvent(event);
}

void ServerListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    Q_EMIT rowClicked();
}
