#pragma once
// The station before or after another in its group, as the media keys and
// the tray's mouse wheel step through them: the stations directly in the
// same group, in tree order, wrapping at either end. A subgroup's stations
// are not stepped into: they belong to that subgroup, which is a list of
// its own in the tree.

#include "common/StationCatalogue.h"

#include <string_view>

// The station step places away from the first station named station (step
// +1: the next, -1: the previous); nullptr when no station has that name
// or its group holds no other station.
const CatalogueNode* steppedStation(const StationCatalogue& catalogue, std::string_view station, int step);
