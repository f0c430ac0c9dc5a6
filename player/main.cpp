// The player: one per user and data folder. A later start hands its
// arguments to the running player and ends; the first one opens the main
// window, the station editor and the group name dialog for the whole run.

#include "common/DataFiles.h"
#include "platform/ApplicationFolders.h"
#include "platform/ColourSchemeFollower.h"
#include "platform/ColourSchemePortal.h"
#include "platform/CodeLoadingPaths.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBoxApplication.h"
#include "platform/ErrorTexts.h"
#include "platform/InstanceChannel.h"
#include "platform/InstanceServer.h"
#include "platform/InterfaceLanguage.h"
#include "platform/LogCategories.h"
#include "platform/media/MediaEnvironment.h"
#include "platform/media/WaveVolume.h"
#include "platform/PrivateFolder.h"
#include "platform/QtDialogs.h"
#include "platform/QtShell.h"
#include "platform/registry/RegistryStore.h"
#include "platform/SingleInstanceStart.h"
#include "platform/StartFolders.h"
#include "platform/TerminationSignals.h"
#include "player/CommandLine.h"
#include "player/GroupNameDialog.h"
#include "player/MainWindow.h"
#include "player/NowPlayingRemote.h"
#include "player/network/ModuleNetworkServices.h"
#include "player/playback/ModulePlayerFactory.h"
#include "player/PlayerServices.h"
#include "player/services/mpris/MprisService.h"
#include "player/services/proxy/ComponentProxies.h"
#include "player/StationEditorDialog.h"

#include <QDir>
#include <QFile>
#include <QSessionManager>

#include <unistd.h>

#include <cstdio>

namespace {

const char* const NotRespondingText = QT_TRANSLATE_NOOP("MainWindow", "云雀星网络收音机已在运行，但没有响应。");
const char* const OtherUserText =
    QT_TRANSLATE_NOOP("MainWindow", "在 %1 监听的是另一个用户的程序，这次启动没有把任何内容交给它，也没有另开播放器。");
const char* const RuntimeFolderText = QT_TRANSLATE_NOOP("MainWindow", "运行时文件夹不能使用，播放器没有启动。\n%1");
// How long a later start waits for the running player's answer.
constexpr std::chrono::seconds HandOverPatience{5};
constexpr int UsageErrorStatus = 2;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// --help and --version need no display: answered before a window system is reached.
int answerWithText(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    InterfaceLanguage language(InterfaceLanguage::fromEnvironment());
    const CommandLine commandLine = CommandLine::parse(app.arguments().mid(1), QDir::currentPath());
    print(stdout, commandLine.action == CommandLine::Action::Version ? CommandLine::version() : CommandLine::usage());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // No code from where an upgrade or the user's data can write: settled
    // before the application object, which loads the platform plugin.
    const CodeLoadingPaths codePaths = CodeLoadingPaths::forRunningProgram();
    codePaths.applyBeforeApplication();
    // While this is the only thread: setenv beside another thread's getenv
    // is a data race, and Qt starts threads of its own.
    MediaEnvironment::set();
    if (CommandLine::asksForTextOnly(argc, argv))
        return answerWithText(argc, argv);

    ErrorBoxApplication app(argc, argv);
    codePaths.applyAfterApplication();
    InterfaceLanguage language(InterfaceLanguage::fromEnvironment());
    // The title as application name: the error box caption, and window titles
    // stay exactly as set.
    const QString title = QCoreApplication::translate("MainWindow", ApplicationTitle);
    QApplication::setApplicationName(title);
    QApplication::setQuitOnLastWindowClosed(false); // the tray keeps us alive
    // The desktop matches the windows to the installed entry ondalo.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("ondalo"));

    // Qt has taken its own options out of the arguments by now.
    const CommandLine commandLine = CommandLine::parse(app.arguments().mid(1), QDir::currentPath());
    if (commandLine.action == CommandLine::Action::Error) {
        print(stderr, QStringLiteral("ondalo: ") + commandLine.error + QLatin1Char('\n') + CommandLine::usage());
        return UsageErrorStatus;
    }

    QtDialogs dialogs;
    app.setDialogs(&dialogs);
    const std::optional<ApplicationFolders> startingFolders = startFolders(dialogs);
    if (!startingFolders)
        return 1;
    const ApplicationFolders& folders = *startingFolders;
    const QString dataFolder = QFile::decodeName(folders.dataFolder.c_str());
    InstanceServer instance(dataFolder);
    StartOutcome outcome = StartOutcome::NoAnswer;
    try {
        // The running player's window comes to the front with the token
        // the desktop gave this start (Wayland's xdg-activation).
        outcome = claimOrHandOver(instance, dataFolder, commandLine.items, HandOverPatience,
                                  qEnvironmentVariable("XDG_ACTIVATION_TOKEN"));
    } catch (const PrivateFolderError& error) {
        // Running alone would be a second player on the same files.
        showErrorBox(dialogs, nullptr,
                     QCoreApplication::translate("MainWindow", RuntimeFolderText)
                         .arg(translatedErrorText(QString::fromUtf8(error.what()))));
        return 1;
    }
    switch (outcome) {
    case StartOutcome::Run:
        break;
    case StartOutcome::HandedOver:
        return 0;
    case StartOutcome::NoAnswer:
        dialogs.messageBox(nullptr, QCoreApplication::translate("MainWindow", NotRespondingText), title,
                           MessageButtons::Ok, MessageIcon::Warning);
        return 1;
    case StartOutcome::OtherUser:
        dialogs.messageBox(nullptr,
                           QCoreApplication::translate("MainWindow", OtherUserText)
                               .arg(InstanceChannel::socketPath(dataFolder)),
                           title, MessageButtons::Ok, MessageIcon::Warning);
        return 1;
    }
    try {
        seedDataFolder(folders, userDataFiles());
    } catch (const std::exception& error) {
        showErrorBox(dialogs, nullptr, translatedErrorText(QString::fromUtf8(error.what())));
    }

    QtShell shell;
    WaveVolume volume(WaveVolume::defaultFile());
    RegistryStore registry(RegistryStore::defaultFile());
    ModulePlayerFactory players(
        QFile::decodeName((folders.programFolder / ModulePlayerFactory::FileName).c_str()),
        &volume,
        {[&registry] { return realAudioProxy(registry); }, [&registry] { return windowsMediaProxy(registry); }});
    ModuleNetworkServices network(QFile::decodeName((folders.programFolder / ModuleNetworkServices::FileName).c_str()));
    PlayerServices services;
    services.appDir = folders.programFolder;
    services.dataDir = folders.dataFolder;
    services.dialogs = &dialogs;
    services.shell = &shell;
    services.players = &players;
    services.volume = &volume;
    services.registry = &registry;
    services.network = &network;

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

    // A start that names something to play loads the media framework beside
    // the window's making: the listener waits for the sound, not the window.
    if (!commandLine.items.isEmpty())
        players.warmUp();
    // The desktop's light or dark preference, asked before the window is
    // made so that the answer is likely in before its first paint; nothing
    // waits for it.
    ColourSchemePortal colourScheme(QDBusConnection::sessionBus());
    ColourSchemeFollower colourFollower(colourScheme);
    MainWindow mainWindow(services);
    StationEditorDialog stationEditor(mainWindow.catalogue(), mainWindow.selection(), dialogs, &mainWindow);
    GroupNameDialog groupDialog(mainWindow.catalogue(), mainWindow.selection(), dialogs, &mainWindow);
    mainWindow.attachDialogs(&stationEditor, &groupDialog);
    // The tray and the hidden dialogs would otherwise keep the program alive.
    QObject::connect(&mainWindow, &MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Once the files are saved, a new start (the updater's, after an upgrade)
    // is a player of its own.
    QObject::connect(&mainWindow, &MainWindow::closingFinished, &instance, &InstanceServer::release);
    // A logout, a shutdown or a kill saves as closing does, with no question.
    running = &mainWindow;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&mainWindow](QSessionManager&) { mainWindow.endProgram(); });
    mainWindow.show();
    // The media framework and the network library load once the window is
    // up, each on a thread of its own: they are the slowest steps of the
    // start-up, and the window needs them only when the first stream plays
    // or the first request goes out, seconds later as a rule.
    players.warmUp();
    network.warmUp();
    // Media keys and desktop widgets; without a session bus nothing changes.
    // Reached after the window shows: the bus is not needed to show it, and
    // nothing arrives from it before the event loop runs.
    MprisService mediaControls(mainWindow.remote(), title, QDBusConnection::sessionBus());
    QObject::connect(&mainWindow.remote(), &NowPlayingRemote::remoteStateChanged, &mediaControls, &MprisService::refresh);
    QObject::connect(&instance, &InstanceServer::openRequested, &mainWindow, &MainWindow::openFromCommandLine);
    if (!instance.listen() && instance.holdsLock())
        qCWarning(playerLog, "later starts of the player cannot reach this one: %s", qUtf8Printable(dataFolder));
    if (!commandLine.items.isEmpty())
        mainWindow.openFromCommandLine(commandLine.items);
    return app.exec();
}
