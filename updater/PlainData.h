#pragma once
// Tells a downloaded text (station data, an index, a list) from the HTML page
// a web server sends instead of a missing file. Only markup counts: an html,
// head or body tag, opening or closing, or a <!doctype declaration, letter
// case aside. Words alone do not, since station names hold them ("Radiohead
// FM", "Somebody"). An empty text is data.

#include <string_view>

bool isPlainData(std::string_view text);
