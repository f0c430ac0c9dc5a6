#include "updater/PlainData.h"

#include <QByteArrayView>

namespace {

// A tag name ends where the markup goes on with blanks, attributes or the
// closing bracket; "<header>" or "<bodyguard" are other names.
bool nameEndsAt(std::string_view rest)
{
    if (rest.empty())
        return true;
    const char c = rest.front();
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool opensPageMarkup(std::string_view afterBracket)
{
    if (!afterBracket.empty() && afterBracket.front() == '/')
        afterBracket.remove_prefix(1);
    for (const std::string_view name : {"html", "head", "body", "!doctype"}) {
        if (afterBracket.size() >= name.size()
            && QByteArrayView(afterBracket.data(), static_cast<qsizetype>(name.size()))
                       .compare(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())), Qt::CaseInsensitive)
                   == 0
            && nameEndsAt(afterBracket.substr(name.size())))
            return true;
    }
    return false;
}

} // namespace

bool isPlainData(std::string_view text)
{
    // No byte of a multi-byte GB18030 character is '<', so every '<' is one.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        if (opensPageMarkup(text.substr(at + 1)))
            return false;
    return true;
}
