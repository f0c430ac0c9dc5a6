// The player: the main window, the station editor and the group name dialog
// live for the whole run.

#include "ComponentProxies.h"
#include "ErrorBoxApplication.h"
#include "GroupNameDialog.h"
#include "GstPlayerFactory.h"
#include "InterfaceLanguage.h"
#include "MainWindow.h"
#include "MprisService.h"
#include "PlayerServices.h"
#include "QtDialogs.h"
#include "QtShell.h"
#include "RegistryStore.h"
#include "StationEditorDialog.h"
#include "TerminationSignals.h"
#include "WaveVolume.h"

#include <QSessionManager>

#include <unistd.h>

int main(int argc, char* argv[])
{
    ErrorBoxApplication app(argc, argv);
    InterfaceLanguage language(InterfaceLanguage::fromEnvironment());
    // The title as application name: the error box caption, and window titles
    // stay exactly as set.
    QApplication::setApplicationName(QCoreApplication::translate("MainWindow", ApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(false); // the tray keeps us alive
    // The desktop matches the windows to the installed entry ondalo.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("ondalo"));

    QtDialogs dialogs;
    QtShell shell;
    WaveVolume volume(WaveVolume::defaultFile());
    RegistryStore registry(RegistryStore::defaultFile());
    GstPlayerFactory players(&volume, {},
                             {[&registry] { return realAudioProxy(registry); },
                              [&registry] { return windowsMediaProxy(registry); }});
    app.setDialogs(&dialogs);
    PlayerServices services;
    services.appDir = QCoreApplication::applicationDirPath().toStdString();
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.players = &players;
    services.volume = &volume;
    services.registry = &registry;

    // Handled from the very start: a signal during start-up, before there is
    // anything to save, ends the program at once with the signal's status.
    TerminationSignals terminationSignals;
    MainWindow* running = nullptr;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &app, [&running](int signal) {
        if (!running)
            ::_exit(TerminationSignals::exitStatusFor(signal));
        const bool saved = running->endSession();
        QCoreApplication::exit(saved ? TerminationSignals::exitStatusFor(signal) : 1);
    });

    MainWindow mainWindow(services);
    StationEditorDialog stationEditor(mainWindow.catalogue(), mainWindow.selection(), dialogs, &mainWindow);
    GroupNameDialog groupDialog(mainWindow.catalogue(), mainWindow.selection(), dialogs, &mainWindow);
    mainWindow.attachDialogs(&stationEditor, &groupDialog);
    // The tray and the hidden dialogs would otherwise keep the program alive.
    QObject::connect(&mainWindow, &MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A logout, a shutdown or a kill saves as closing does, with no question.
    running = &mainWindow;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&mainWindow](QSessionManager&) { mainWindow.endProgram(); });
    // Media keys and desktop widgets; without a session bus nothing changes.
    MprisService mediaControls(mainWindow, QCoreApplication::translate("MainWindow", ApplicationTitle),
                               QDBusConnection::sessionBus());
    QObject::connect(&mainWindow, &MainWindow::remoteStateChanged, &mediaControls, &MprisService::refresh);
    mainWindow.show();
    return app.exec();
}
