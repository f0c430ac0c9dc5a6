#pragma once
// Message boxes and the file-open dialog behind one interface, so that tests
// answer them from a script and read what was asked.

#include <QString>

class QWidget;

// YesNoDefaultNo: Enter and Escape both answer No (a question whose Yes loses data).
enum class MsgButtons { Ok, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok, Yes, No };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Modal for the whole task.
    virtual MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                                 MsgIcon icon) = 0;
    // An empty text when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
};

// The application error box's text: a full stop is added when the message's
// last character sorts after ".".
QString ErrorBoxText(const QString& message);

// The application error box: caption the application title, error icon, OK.
void ShowErrorBox(IDialogs& dialogs, QWidget* parent, const QString& message);
