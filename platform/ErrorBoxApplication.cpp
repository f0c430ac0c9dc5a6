/*
 * Wraps Qt's event delivery in a try block: a std::exception goes to the error box once
 * setDialogs() has supplied one, and to stderr before that.
 */
#include "platform/ErrorBoxApplication.h"

#include "platform/Dialogs.h"
#include "platform/ErrorTexts.h"

#include <cstdio>
#include <exception>

ErrorBoxApplication::ErrorBoxApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ErrorBoxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        if (m_dialogs)
            showErrorBox(*m_dialogs, activeWindow(), message);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(translatedErrorText(message)));
    }
    // After a caught exception the event counts as not handled.
    return false;
}
