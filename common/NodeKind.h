#pragma once
// Node kinds of the station tree and their prefixes in the tree file
// ("1/" before a station's name). The kind is also the node's image index.

#include <string>
#include <string_view>

enum NodeKind : int {
    GroupKind = 0,   // holds stations and further groups; any line without a prefix
    StationKind = 1, // playable; its text names a station record
    TopKind = 2,     // the catalogue's top node
};

struct DecodedNode {
    int kind = GroupKind;
    std::string text;
};

// The kind before the first "/" (0 when that part is no decimal number) and
// the text after it; a text without "/" is a group with the whole text.
DecodedNode decodeNodeKind(std::string_view line);

// The kind in decimal, "/", and the text.
std::string encodeNodeKind(int kind, std::string_view text);
