/*
 * Implements Shell through Qt without state; the results tell whether a request was accepted, not
 * how it ended.
 */
#pragma once
// The desktop shell through Qt.

#include "platform/Shell.h"

class QtShell : public Shell {
public:
    bool openWebPage(const QString& url) override;
    bool openDocument(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};
