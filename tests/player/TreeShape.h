#pragma once
// The station catalogue written as text for compact expectations:
// "Top[G[s1 s2] H]", and nodes found by their decoded text.

#include "common/StationCatalogue.h"
#include "platform/Gb18030Codec.h"

#include <QString>
#include <QStringList>

#include <vector>

inline QString nodeText(const CatalogueNode* node)
{
    return node ? Gb18030Codec::toUnicode(node->text()) : QStringLiteral("<none>");
}

inline QString nodeShape(const CatalogueNode* node)
{
    const QString text = nodeText(node);
    if (node->childCount() == 0)
        return text;
    QStringList children;
    for (int row = 0; row < node->childCount(); ++row)
        children << nodeShape(node->child(row));
    return text + QLatin1Char('[') + children.join(QLatin1Char(' ')) + QLatin1Char(']');
}

inline QString treeShape(const StationCatalogue& catalogue)
{
    QStringList top;
    for (int row = 0; row < catalogue.topLevelCount(); ++row)
        top << nodeShape(catalogue.topLevel(row));
    return top.join(QLatin1Char(' '));
}

// The first node in tree order with that text.
inline CatalogueNode* findNode(const StationCatalogue& catalogue, const QString& text)
{
    return catalogue.findByText(Gb18030Codec::fromUnicode(text));
}

inline std::vector<CatalogueNode*> nodesInOrder(const StationCatalogue& catalogue)
{
    std::vector<CatalogueNode*> nodes;
    catalogue.forEachNode([&nodes](CatalogueNode* node) { nodes.push_back(node); });
    return nodes;
}
