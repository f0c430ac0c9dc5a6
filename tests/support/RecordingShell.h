/*
 * Keeps each request in a list by kind, in call order, and opens nothing.
 */
#pragma once
// A shell that opens nothing and remembers what it was given.

#include "platform/Shell.h"

class RecordingShell : public Shell {
public:
    bool openWebPage(const QString& url) override
    {
        webPages << url;
        // The address is recorded even when the answer is false, so tests can also see refused
        // ones.
        return isWebAddress(url);
    }
    bool openDocument(const QString& path) override
    {
        documents << path;
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    }

    QStringList webPages;
    QStringList documents;
    QStringList programs;
};
