#pragma once
// The station catalogue as an item model for the station tree: one column,
// a node's decoded text and the image of its kind. The model holds no copy
// of the nodes; every change of the catalogue reaches the view through it.

#include "common/StationCatalogue.h"

#include <QAbstractItemModel>
#include <QIcon>

class StationTreeModel : public QAbstractItemModel, private CatalogueListener {
    Q_OBJECT
public:
    explicit StationTreeModel(StationCatalogue& catalogue, QObject* parent = nullptr);
    ~StationTreeModel() override;

    StationCatalogue& catalogue() const { return m_catalogue; }
    QModelIndex indexOf(const CatalogueNode* node) const;
    static CatalogueNode* nodeOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void aboutToReset() override;
    void wasReset() override;
    void aboutToInsert(const CatalogueNode* parent, int row) override;
    void wasInserted() override;
    void aboutToRemove(const CatalogueNode* parent, int row) override;
    void wasRemoved() override;
    void aboutToMove(const CatalogueNode* sourceParent, int sourceRow, const CatalogueNode* destinationParent,
                     int destinationRow) override;
    void wasMoved() override;
    void textChanged(const CatalogueNode* node) override;

    StationCatalogue& m_catalogue;
    QIcon m_icons[3];
};
