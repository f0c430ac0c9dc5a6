#pragma once
// An address to play as the catalogue, the user or the command line gave
// it, and its URL, made once where the address enters playback. The player
// is chosen by the text: the URL spells its scheme in lower case ("MMS:"
// reads "mms:").

#include <QString>
#include <QUrl>

struct StreamAddress {
    // Blanks around the text are dropped from the URL; an address without
    // a scheme is taken as a local file or a web address, as a user types one.
    explicit StreamAddress(const QString& given);

    QString text;
    QUrl url;
};
