#pragma once
// Query values for the requests the programs send: bytes in, bytes out, so a
// text in the data code page reaches the server as it is stored.

#include <string>
#include <string_view>

// Percent-encodes every byte except * - . 0-9 @ A-Z _ a-z ("%2F", "%20",
// "%B5%E7").
std::string urlEncode(std::string_view s);
