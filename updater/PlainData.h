#pragma once
// Tells a data text from the HTML page a web server sends instead of a
// missing file: any "html", "head" or "body" in any letter case, anywhere,
// makes it a page. The words are looked for as plain substrings, so a
// station named "Headline FM" is taken for a page too. An empty text is data.

#include <string_view>

bool IsPlainData(std::string_view text);
