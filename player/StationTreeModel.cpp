/*
 * Answers the view straight from the catalogue's nodes: an index carries the node's own pointer,
 * so indexOf() and nodeOf() convert between the two without a table. An invalid index and a null
 * node both stand for the root above the top level. As the catalogue's listener, the model turns
 * each announcement into a Qt begin call and each completion into the matching end call, so the
 * two must come in pairs around the change.
 */
#include "player/StationTreeModel.h"

#include "common/NodeKind.h"
#include "platform/Gb18030Codec.h"
#include "player/Artwork.h"

StationTreeModel::StationTreeModel(StationCatalogue& catalogue, QObject* parent)
    : QAbstractItemModel(parent), m_catalogue(catalogue)
{
    // The kinds serve as positions in m_icons, so their values must stay within 0 to 2.
    for (int kind : {GroupKind, StationKind, TopKind})
        m_icons[kind] = Artwork::nodeIcon(kind);
    m_catalogue.setListener(this);
}

StationTreeModel::~StationTreeModel()
{
    // The catalogue must outlive the model; without this call it would go on reporting changes to
    // a destroyed listener.
    m_catalogue.setListener(nullptr);
}

QModelIndex StationTreeModel::indexOf(const CatalogueNode* node) const
{
    return node ? createIndex(node->row(), 0, const_cast<CatalogueNode*>(node)) : QModelIndex();
}

CatalogueNode* StationTreeModel::nodeOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<CatalogueNode*>(index.internalPointer()) : nullptr;
}

QModelIndex StationTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // The row is checked here so that child() and topLevel() are asked only for rows that exist.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return QModelIndex();
    const CatalogueNode* parentNode = nodeOf(parent);
    return indexOf(parentNode ? parentNode->child(row) : m_catalogue.topLevel(row));
}

QModelIndex StationTreeModel::parent(const QModelIndex& child) const
{
    const CatalogueNode* node = nodeOf(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int StationTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const CatalogueNode* node = nodeOf(parent);
    return node ? node->childCount() : m_catalogue.topLevelCount();
}

int StationTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant StationTreeModel::data(const QModelIndex& index, int role) const
{
    const CatalogueNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Gb18030Codec::toUnicode(node->text());
    case Qt::DecorationRole:
        // Kinds without an image of their own show as groups.
        return m_icons[(node->kind() >= GroupKind && node->kind() <= TopKind) ? node->kind() : GroupKind];
    default:
        return QVariant();
    }
}

Qt::ItemFlags StationTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled; // empty space takes drops too
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions StationTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

void StationTreeModel::aboutToReset()
{
    beginResetModel();
}

void StationTreeModel::wasReset()
{
    endResetModel();
}

void StationTreeModel::aboutToInsert(const CatalogueNode* parent, int row)
{
    // First and last row are the same because nodes are announced one at a time. A null parent
    // means the top level.
    beginInsertRows(indexOf(parent), row, row);
}

void StationTreeModel::wasInserted()
{
    endInsertRows();
}

void StationTreeModel::aboutToRemove(const CatalogueNode* parent, int row)
{
    beginRemoveRows(indexOf(parent), row, row);
}

void StationTreeModel::wasRemoved()
{
    endRemoveRows();
}

void StationTreeModel::aboutToMove(const CatalogueNode* sourceParent, int sourceRow,
                                   const CatalogueNode* destinationParent, int destinationRow)
{
    // Qt counts the destination row before the node is taken out: within one parent, moving row 1
    // to just after row 3 needs 4, not 3. The row is passed on unchanged, so the catalogue must
    // count the same way and must not announce a move that changes nothing.
    beginMoveRows(indexOf(sourceParent), sourceRow, sourceRow, indexOf(destinationParent), destinationRow);
}

void StationTreeModel::wasMoved()
{
    endMoveRows();
}

void StationTreeModel::textChanged(const CatalogueNode* node)
{
    const QModelIndex index = indexOf(node);
    // Only the text role is named, so a change of kind would not refresh the icon through this
    // call.
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole});
}
