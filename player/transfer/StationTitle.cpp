#include "player/transfer/StationTitle.h"

#include "common/StationText.h"

namespace {

constexpr std::string_view Separator = " / ";

// A slash at either end of a text or beside a blank could be read as part
// of a separator: it is written twice.
void appendEscaped(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '/' && (i == 0 || i + 1 == text.size() || text[i - 1] == ' ' || text[i + 1] == ' '))
            out += '/';
    }
}

// Whether the "//" at position i of a title stands for one slash: only a
// pair at an end or beside a blank does, so "http://" in a title stays.
bool isEscapedSlash(std::string_view text, std::size_t i)
{
    return text.substr(i, 2) == "//"
        && (i == 0 || text[i - 1] == ' ' || i + 2 == text.size() || text[i + 2] == ' ');
}

} // namespace

std::string joinStationTitle(const StationTitle& title)
{
    std::string text;
    for (const std::string& group : title.groups) {
        appendEscaped(text, group);
        text += Separator;
    }
    appendEscaped(text, title.name);
    return text;
}

StationTitle splitStationTitle(std::string_view text)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size();) {
        if (isEscapedSlash(text, i)) {
            parts.back() += '/';
            i += 2;
        } else if (text.substr(i, Separator.size()) == Separator) {
            parts.emplace_back();
            i += Separator.size();
        } else {
            parts.back() += text[i];
            ++i;
        }
    }
    StationTitle title;
    title.name = std::string(trimBlanks(parts.back()));
    parts.pop_back();
    for (const std::string& part : parts)
        if (const std::string_view group = trimBlanks(part); !group.empty())
            title.groups.emplace_back(group);
    return title;
}
