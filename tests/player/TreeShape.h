#pragma once
// The station catalogue written as text for compact expectations:
// "Top[G[s1 s2] H]", and nodes found by their decoded text.

#include "Gb18030Codec.h"
#include "StationCatalogue.h"

#include <QString>
#include <QStringList>

#include <vector>

inline QString NodeText(const CatalogueNode* node)
{
    return node ? Gb18030Codec::ToUnicode(node->text()) : QStringLiteral("<none>");
}

inline QString NodeShape(const CatalogueNode* node)
{
    const QString text = NodeText(node);
    if (node->childCount() == 0)
        return text;
    QStringList children;
    for (int row = 0; row < node->childCount(); ++row)
        children << NodeShape(node->child(row));
    return text + QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
}

inline QString TreeShape(const StationCatalogue& catalogue)
{
    QStringList top;
    for (int row = 0; row < catalogue.topLevelCount(); ++row)
        top << NodeShape(catalogue.topLevel(row));
    return top.join(QLatin1Char(' '));
}

// The first node in tree order with that text.
inline CatalogueNode* FindNode(const StationCatalogue& catalogue, const QString& text)
{
    return catalogue.findByText(Gb18030Codec::FromUnicode(text));
}

inline std::vector<CatalogueNode*> NodesInOrder(const StationCatalogue& catalogue)
{
    std::vector<CatalogueNode*> nodes;
    catalogue.forEachNode([&nodes](CatalogueNode* node) { nodes.push_back(node); });
    return nodes;
}
