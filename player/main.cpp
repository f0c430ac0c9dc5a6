// The player: the main window, the station editor and the group name dialog
// live for the whole run.

#include "ErrorBoxApplication.h"
#include "PlayerServices.h"
#include "QtDialogs.h"
#include "QtShell.h"
#include "editFormU.h"
#include "groupFormU.h"
#include "mainFormU.h"

int main(int argc, char* argv[])
{
    ErrorBoxApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(false); // the tray keeps us alive

    QtDialogs dialogs;
    QtShell shell;
    app.SetDialogs(&dialogs);
    PlayerServices services;
    services.AppDir = QCoreApplication::applicationDirPath().toStdString();
    services.Dialogs = &dialogs;
    services.Shell = &shell;

    TMainForm mainForm(services);
    TEditForm editForm(&mainForm);
    TGroupForm groupForm(&mainForm);
    mainForm.AttachDialogs(&editForm, &groupForm);
    mainForm.show();
    return app.exec();
}
