#pragma once
// Made-up but realistic station data: names in GB18030 bytes, as the data
// files hold them. The same index always gives the same data, so runs compare.

#include "common/StationRecordFile.h"
#include "common/TreeText.h"

#include <cstddef>
#include <string>

// Station record number index; every index gives a different name.
StationRecord makeStationRecord(std::size_t index);

// A name of the same length as makeStationRecord(index).Name that no record has.
std::string makeAbsentStationName(std::size_t index);

// A station tree of nodeCount nodes: one top node, province groups on level 1,
// city groups on level 2, stations on level 3 and a few on level 2.
TreeItems makeStationTree(std::size_t nodeCount);
