#pragma once
// The desktop shell through Qt.

#include "Shell.h"

class QtShell : public IShell {
public:
    bool OpenWebPage(const QString& url) override;
    bool OpenDocument(const QString& path) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
};
