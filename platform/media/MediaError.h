#pragma once
// What went wrong with a stream, in our own terms: the engine translates
// GStreamer's and Qt Network's error domains into these kinds at its edge.

#include <QString>

struct MediaError {
    enum class Kind {
        None,             // no error
        NotFound,         // the server or file said the resource does not exist (HTTP 404)
        ConnectionFailed, // no answer from the server: refused, unreachable, timed out
        Unsupported,      // the data arrived but no decoder can play it
        Generic           // anything else; Text says what
    };

    Kind kind = Kind::None;
    QString text; // a sentence for the user

    bool isError() const { return kind != Kind::None; }

    // The error of a kind with its usual sentence; Generic takes the detail.
    static MediaError of(Kind kind, const QString& detail = QString());
};
