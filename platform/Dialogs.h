#pragma once
// Message boxes and the file dialogs (open, save) behind one interface, so
// that tests answer them from a script and read what was asked.

#include <QString>

#include <functional>

class QWidget;

// YesNoDefaultNo: Enter and Escape both answer No (a question whose Yes loses data).
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal for the whole task.
    virtual MessageResult messageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                                 MessageIcon icon) = 0;
    // The same box, opened without waiting for it: done gets the answer
    // from the event loop once the user gave it, for callers that go on from
    // there (an updater job). Here answered at once through messageBox, as
    // a script of answers does.
    virtual void openMessageBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
                                MessageIcon icon, std::function<void(MessageResult)> done)
    {
        done(messageBox(parent, text, caption, buttons, icon));
    }
    // An empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // The file to write, proposed as path; an empty text when the user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter) = 0;
};

// The application error box's text: a full stop is added when the message's
// last character sorts after ".".
QString errorBoxText(const QString& message);

// The application error box: caption the application title, error icon, OK.
void showErrorBox(Dialogs& dialogs, QWidget* parent, const QString& message);
