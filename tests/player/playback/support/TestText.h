#pragma once
// Readable QString comparisons in tests built without casts from char*.

#include <QString>
#include <QStringList>

#include <ostream>

inline QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (const QString& text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}
