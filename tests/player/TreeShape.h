#pragma once
// A tree written as text for compact expectations: "Top[G[s1 s2] H]".

#include "Gb18030Codec.h"
#include "StationTreeView.h"

#include <QString>

inline QString NodeShape(const QTreeWidgetItem* node)
{
    QString text = node->text(0);
    if (node->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << NodeShape(node->child(i));
    return text + QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
}

inline QString TreeShape(const StationTreeView& tree)
{
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << NodeShape(tree.topLevelItem(i));
    return top.join(QLatin1Char(' '));
}

// The first node in tree order with that text.
inline QTreeWidgetItem* FindNode(const StationTreeView& tree, const QString& text)
{
    for (QTreeWidgetItem* node : tree.NodesInOrder())
        if (node->text(0) == text)
            return node;
    return nullptr;
}
