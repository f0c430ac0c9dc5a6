#include "Dialogs.h"

#include <QApplication>

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(IDialogs& dialogs, QWidget* parent, const QString& message)
{
    dialogs.MessageBox(parent, ErrorBoxText(message), QApplication::applicationDisplayName(), MsgButtons::Ok,
                       MsgIcon::Error);
}
