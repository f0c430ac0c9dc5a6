#pragma once
// Handing things to the desktop: web pages go to the user's browser, our own
// programs are started with an argument list. Never through a command line.

#include <QString>
#include <QStringList>

class Shell {
public:
    virtual ~Shell() = default;
    // A web address (http, https or ftp) for the default browser; false for
    // anything else or when no handler takes it.
    [[nodiscard]] virtual bool openWebPage(const QString& url) = 0;
    // A local document (help file) for the desktop's handler of its type.
    [[nodiscard]] virtual bool openDocument(const QString& path) = 0;
    // Starts a program detached, without waiting for it.
    [[nodiscard]] virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// Whether an address may go to the browser: a web scheme and a host.
bool isWebAddress(const QString& url);
