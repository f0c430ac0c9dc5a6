// The player: the main window, the station editor and the group name dialog
// live for the whole run.

#include "ChineseQtTexts.h"
#include "ErrorBoxApplication.h"
#include "GstPlayerFactory.h"
#include "PlayerServices.h"
#include "QtDialogs.h"
#include "QtShell.h"
#include "TerminationSignals.h"
#include "WaveVolume.h"
#include "editFormU.h"
#include "groupFormU.h"
#include "mainFormU.h"

#include <QSessionManager>

int main(int argc, char* argv[])
{
    ErrorBoxApplication app(argc, argv);
    // The title as application name: the error box caption, and window titles
    // stay exactly as set.
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(false); // the tray keeps us alive

    ChineseQtTexts qtTexts;
    QtDialogs dialogs;
    QtShell shell;
    WaveVolume volume(WaveVolume::DefaultFile());
    TGstPlayerFactory players(&volume);
    app.SetDialogs(&dialogs);
    PlayerServices services;
    services.AppDir = QCoreApplication::applicationDirPath().toStdString();
    services.Dialogs = &dialogs;
    services.Shell = &shell;
    services.Players = &players;
    services.Volume = &volume;

    TMainForm mainForm(services);
    TEditForm editForm(mainForm.Catalogue(), mainForm.Selection(), dialogs, &mainForm);
    TGroupForm groupForm(mainForm.Catalogue(), mainForm.Selection(), dialogs, &mainForm);
    mainForm.AttachDialogs(&editForm, &groupForm);
    // The tray and the hidden dialogs would otherwise keep the program alive.
    QObject::connect(&mainForm, &TMainForm::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A logout, a shutdown or a kill saves as closing does, with no question.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::TerminationRequested, &app, [&mainForm](int signal) {
        const bool saved = mainForm.EndSession();
        QCoreApplication::exit(saved ? TerminationSignals::ExitStatusFor(signal) : 1);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&mainForm](QSessionManager&) {
        const bool saved = mainForm.EndSession();
        QCoreApplication::exit(saved ? 0 : 1);
    });
    mainForm.show();
    return app.exec();
}
