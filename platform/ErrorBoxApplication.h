#pragma once
// The application object: an error that escapes an event handler is shown in
// the application error box and the program goes on.

#include <QApplication>

class IDialogs;

class ErrorBoxApplication : public QApplication {
public:
    ErrorBoxApplication(int& argc, char** argv);
    void SetDialogs(IDialogs* dialogs) { FDialogs = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    IDialogs* FDialogs = nullptr;
};
