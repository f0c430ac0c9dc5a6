#pragma once
// A shell that opens nothing and remembers what it was given.

#include "Shell.h"

class RecordingShell : public IShell {
public:
    bool OpenWebPage(const QString& url) override
    {
        WebPages << url;
        return IsWebAddress(url);
    }
    bool OpenDocument(const QString& path) override
    {
        Documents << path;
        return true;
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override
    {
        Programs << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }

    QStringList WebPages;
    QStringList Documents;
    QStringList Programs;
};
