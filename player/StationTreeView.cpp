#include "StationTreeView.h"

#include "Artwork.h"
#include "Gb18030Codec.h"
#include "NodeKind.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

constexpr int KindRole = Qt::UserRole;
// The node's text as read from the file, so bytes that do not decode cleanly
// are written back as they came.
constexpr int BytesRole = Qt::UserRole + 1;

void AppendSubtree(const QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& nodes)
{
    for (int i = 0; i < node->childCount(); ++i) {
        nodes.push_back(node->child(i));
        AppendSubtree(node->child(i), nodes);
    }
}

} // namespace

StationTreeView::StationTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    FIcons[nkGroup] = Artwork::NodeIcon(nkGroup);
    FIcons[nkStation] = Artwork::NodeIcon(nkStation);
    FIcons[nkTop] = Artwork::NodeIcon(nkTop);
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

QTreeWidgetItem* StationTreeView::NewNode(int kind, const std::string& text)
{
    auto* node = new QTreeWidgetItem;
    node->setData(0, KindRole, kind);
    node->setIcon(0, (kind >= 0 && kind <= 2) ? FIcons[kind] : FIcons[nkGroup]);
    SetNodeText(node, text);
    return node;
}

void StationTreeView::SetNodeText(QTreeWidgetItem* node, const std::string& text)
{
    node->setData(0, BytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    node->setText(0, Gb18030Codec::ToUnicode(text));
}

int StationTreeView::KindOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KindRole).toInt() : -1;
}

bool StationTreeView::IsStation(const QTreeWidgetItem* node)
{
    return KindOf(node) == nkStation;
}

std::string StationTreeView::TextOf(const QTreeWidgetItem* node)
{
    const QByteArray bytes = node->data(0, BytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void StationTreeView::LoadItems(const TreeItems& items)
{
    clear();
    std::vector<QTreeWidgetItem*> lastAtLevel; // the node last placed at each depth
    QList<QTreeWidgetItem*> topLevel;
    for (const TreeItem& item : items) {
        const DecodedNode decoded = DecodeNodeKind(item.Text);
        QTreeWidgetItem* node = NewNode(decoded.Kind, decoded.Text);
        const auto level = static_cast<std::size_t>(item.Level);
        if (level == 0)
            topLevel << node;
        else
            lastAtLevel[level - 1]->addChild(node);
        lastAtLevel.resize(level);
        lastAtLevel.push_back(node);
    }
    addTopLevelItems(topLevel);
}

TreeItems StationTreeView::SavedItems() const
{
    TreeItems items;
    for (QTreeWidgetItem* node : NodesInOrder()) {
        int level = 0;
        for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            ++level;
        items.push_back({level, EncodeNodeKind(KindOf(node), TextOf(node))});
    }
    return items;
}

std::vector<QTreeWidgetItem*> StationTreeView::NodesInOrder() const
{
    std::vector<QTreeWidgetItem*> nodes;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        nodes.push_back(topLevelItem(i));
        AppendSubtree(topLevelItem(i), nodes);
    }
    return nodes;
}

QTreeWidgetItem* StationTreeView::NodeAt(int index) const
{
    const auto nodes = NodesInOrder();
    return index >= 0 && static_cast<std::size_t>(index) < nodes.size() ? nodes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

QTreeWidgetItem* StationTreeView::Selected() const
{
    const auto selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void StationTreeView::Select(QTreeWidgetItem* node)
{
    if (node) {
        setCurrentItem(node);
        node->setSelected(true);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
}

bool StationTreeView::IsInSubtreeOf(const QTreeWidgetItem* node, const QTreeWidgetItem* root)
{
    for (; node; node = node->parent())
        if (node == root)
            return true;
    return false;
}

bool StationTreeView::DropNode(QTreeWidgetItem* source, QTreeWidgetItem* target)
{
    if (!target)
        target = FirstNode();
    if (!source || !target || IsInSubtreeOf(target, source))
        return false;

    // The dragged node is the selected one; it stays selected, quietly.
    const QSignalBlocker blockTree(this);
    const QSignalBlocker blockSelection(selectionModel());
    const bool wasSelected = source->isSelected();

    const bool intoTarget = IsStation(source) ? !IsStation(target) : target == FirstNode();
    if (QTreeWidgetItem* parent = source->parent())
        parent->takeChild(parent->indexOfChild(source));
    else
        takeTopLevelItem(indexOfTopLevelItem(source));

    QTreeWidgetItem* newParent = nullptr;
    if (intoTarget) {
        newParent = target;
        target->addChild(source);
    } else if ((newParent = target->parent())) {
        newParent->insertChild(newParent->indexOfChild(target), source);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(target), source);
    }
    if (newParent)
        newParent->setExpanded(true);
    if (wasSelected) {
        setCurrentItem(source);
        source->setSelected(true);
    }
    return true;
}

void StationTreeView::mousePressEvent(QMouseEvent* event)
{
    // A right click selects the node under the pointer, or nothing.
    if (event->button() == Qt::RightButton) {
        Select(itemAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void StationTreeView::startDrag(Qt::DropActions)
{
    // Our own drag: the drop moves the node itself, and the view must never
    // remove the dragged rows afterwards as it would for a plain move.
    QTreeWidgetItem* node = Selected();
    if (!node)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({node}));
    drag->setPixmap(node->icon(0).pixmap(16, 16));
    drag->exec(Qt::MoveAction);
}

void StationTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void StationTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event); // scrolling and the drop indicator
    if (event->source() == this)
        event->acceptProposedAction(); // every place accepts the drop
}

void StationTreeView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    if (DropNode(Selected(), itemAt(event->position().toPoint())))
        Q_EMIT NodeDropped();
    // We moved the node ourselves; the view must not remove anything.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
