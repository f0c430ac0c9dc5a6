#pragma once
// Edits of the feedback dialogs hold no more bytes than the server (or the
// station record) takes. Input that would cross the limit is cut where it was
// typed or pasted, as a limited edit refuses it; what was there stays.

#include <QString>

#include <cstddef>

namespace InputLimit {

enum class LineBreaks {
    Lf,   // counted as typed
    CrLf, // each line break counts two bytes, as it travels
};

// The GB18030 size of text with its line breaks counted as given.
std::size_t byteSize(const QString& text, LineBreaks breaks);

struct Fitted {
    QString text;
    int cursor = 0;   // just after what was kept of the insertion
    bool cut = false; // false: after fits, text is after
};

// The edit's text after a change from before to after, kept within maxBytes.
Fitted fitChange(const QString& before, const QString& after, std::size_t maxBytes, LineBreaks breaks);

} // namespace InputLimit
