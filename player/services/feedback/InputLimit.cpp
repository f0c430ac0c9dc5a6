/*
 * Cuts an edit's new text back to a byte limit by shortening only what was inserted. fitChange()
 * finds the insertion by comparing the text before and after, measures what surrounds it, and
 * gives it the bytes left over. Sizes are taken in the form that travels, while the text returned
 * keeps the edit's bare LF.
 */
#include "player/services/feedback/InputLimit.h"

#include "platform/Gb18030Codec.h"

#include <algorithm>

namespace {

QString wireText(const QString& text, InputLimit::LineBreaks breaks)
{
    if (breaks == InputLimit::LineBreaks::Lf)
        return text;
    QString wire = text;
    return wire.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The longest start of text, in whole characters, whose size fits in maxBytes.
QString fitStart(const QString& text, std::size_t maxBytes, InputLimit::LineBreaks breaks)
{
    if (breaks == InputLimit::LineBreaks::Lf)
        return Gb18030Codec::fitBytes(text, maxBytes);
    // With 3 bytes, "ab\ncd" travels as "ab\r\ncd", is cut to "ab\r" and comes back as "ab".
    QString fitted = Gb18030Codec::fitBytes(wireText(text, breaks), maxBytes);
    if (fitted.endsWith(QLatin1Char('\r')))
        fitted.chop(1); // half a line break
    return fitted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

namespace InputLimit {

std::size_t byteSize(const QString& text, LineBreaks breaks)
{
    return Gb18030Codec::fromUnicode(wireText(text, breaks)).size();
}

Fitted fitChange(const QString& before, const QString& after, std::size_t maxBytes, LineBreaks breaks)
{
    if (byteSize(after, breaks) <= maxBytes)
        return {after, 0, false};

    // The inserted part is what lies between the common start and the common end.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Steps back so that a surrogate pair is not split between the head and the insertion.
    if (prefix > 0 && after[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // Stops at the prefix so the two cannot overlap: from "aa" to "aaa" the prefix is 2, the
    // suffix 0.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && after[after.size() - suffix].isLowSurrogate())
        --suffix;

    const QString head = after.left(prefix);
    const QString tail = after.right(suffix);
    const std::size_t kept = byteSize(head + tail, breaks);
    // With a limit of 5, "abcd" changed to "abXYZcd" keeps 4 bytes and has room for 1: "abXcd",
    // cursor 3. The check keeps the unsigned subtraction from wrapping.
    const std::size_t room = kept < maxBytes ? maxBytes - kept : 0;
    const QString inserted = fitStart(after.mid(prefix, after.size() - prefix - suffix), room, breaks);
    return {head + inserted + tail, static_cast<int>(head.size() + inserted.size()), true};
}

} // namespace InputLimit
