#pragma once
// Node kinds of the station tree and their prefixes in the tree file
// ("1/" before a station's name). The kind is also the node's image index.

#include <string>
#include <string_view>

enum TNodeKind : int {
    nkGroup = 0,   // holds stations and further groups; any line without a prefix
    nkStation = 1, // playable; its text names a station record
    nkTop = 2,     // the catalogue's top node
};

struct DecodedNode {
    int Kind = nkGroup;
    std::string Text;
};

// The kind before the first "/" (0 when that part is no decimal number) and
// the text after it; a text without "/" is a group with the whole text.
DecodedNode DecodeNodeKind(std::string_view line);

// The kind in decimal, "/", and the text.
std::string EncodeNodeKind(int kind, std::string_view text);
