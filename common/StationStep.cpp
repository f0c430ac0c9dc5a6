/*
 * Looks a station up by name across the whole catalogue, lists the stations among its siblings and
 * steps through that list by wrapping index.
 */
#include "common/StationStep.h"

#include <vector>

namespace {

const CatalogueNode* firstStationNamed(const StationCatalogue& catalogue, std::string_view name)
{
    const CatalogueNode* found = nullptr;
    catalogue.forEachNode([&](const CatalogueNode* node) {
        if (!found && node->isStation() && node->text() == name)
            found = node;
    });
    return found;
}

} // namespace

const CatalogueNode* steppedStation(const StationCatalogue& catalogue, std::string_view station, int step)
{
    const CatalogueNode* current = firstStationNamed(catalogue, station);
    if (!current)
        return nullptr;
    const CatalogueNode* group = current->parent();
    const int count = group ? group->childCount() : catalogue.topLevelCount();
    std::vector<const CatalogueNode*> stations;
    int at = 0;
    for (int row = 0; row < count; ++row) {
        const CatalogueNode* node = group ? group->child(row) : catalogue.topLevel(row);
        // Taken before the push, so at is the index current is about to get.
        if (node == current)
            at = static_cast<int>(stations.size());
        if (node->isStation())
            stations.push_back(node);
    }
    const int size = static_cast<int>(stations.size());
    if (size < 2)
        return nullptr;
    // The remainder takes the sign of at + step, hence the added size: with 3 stations, at 0 and
    // step -1 give -1, then 2.
    return stations[static_cast<std::size_t>(((at + step) % size + size) % size)];
}
