#include "PlainData.h"

#include <string>

bool IsPlainData(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"html", "head", "body"})
        if (lower.find(word) != std::string::npos)
            return false;
    return true;
}
