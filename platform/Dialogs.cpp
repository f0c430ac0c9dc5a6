/*
 * Translates an error message, completes its punctuation and shows it through the given Dialogs.
 */
#include "platform/Dialogs.h"

#include "platform/ErrorTexts.h"

#include <QApplication>

QString errorBoxText(const QString& message)
{
    // "Disk full" gains a stop; "Stop!" stays, as "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(Dialogs& dialogs, QWidget* parent, const QString& message)
{
    dialogs.messageBox(parent, errorBoxText(translatedErrorText(message)), QApplication::applicationDisplayName(),
                       MessageButtons::Ok, MessageIcon::Error);
}
