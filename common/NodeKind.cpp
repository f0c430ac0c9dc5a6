/*
 * Splits a tree line into kind number and text, and joins the two again.
 */
#include "common/NodeKind.h"

#include <charconv>

namespace {

int decimalOrZero(std::string_view digits)
{
    // from_chars accepts a minus sign but no plus, so one plus is dropped first.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole part must be a number: "1a" stops at the "a" and gives 0.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return 0;
    return value;
}

} // namespace

DecodedNode decodeNodeKind(std::string_view line)
{
    const auto slash = line.find('/');
    if (slash == std::string_view::npos)
        return {GroupKind, std::string(line)};
    return {decimalOrZero(line.substr(0, slash)), std::string(line.substr(slash + 1))};
}

std::string encodeNodeKind(int kind, std::string_view text)
{
    return std::to_string(kind) + "/" + std::string(text);
}
