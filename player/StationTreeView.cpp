#include "StationTreeView.h"

#include "Artwork.h"
#include "Gb18030Codec.h"
#include "NodeKind.h"

#include <QHeaderView>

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
