#pragma once
// The application object: an error that escapes an event handler is shown in
// the application error box and the program goes on.

#include <QApplication>

class Dialogs;

class ErrorBoxApplication : public QApplication {
public:
    ErrorBoxApplication(int& argc, char** argv);
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Dialogs* m_dialogs = nullptr;
};
