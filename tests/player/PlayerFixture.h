#pragma once
// A player main window in a temporary application folder, its dialogs
// answered from a script.

#include "platform/Gb18030Codec.h"
#include "platform/media/WaveVolume.h"
#include "platform/registry/RegistryStore.h"
#include "player/GroupNameDialog.h"
#include "player/MainWindow.h"
#include "player/network/QtNetworkServices.h"
#include "player/PlayerServices.h"
#include "player/StationEditorDialog.h"
#include "tests/player/playback/support/FakePlayerFactory.h"
#include "tests/support/NamedChild.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QApplication>

#include <stdexcept>

#include <memory>

class PlayerFixture {
public:
    std::filesystem::path appPath(std::string_view name) const { return appFolder / name; }

    // Data files are GB18030; fixtures are written in UTF-8 source.
    void writeFile(std::string_view name, const QString& text) const
    {
        writeBytes(appFolder / name, Gb18030Codec::fromUnicode(text));
    }
    QString readFile(std::string_view name) const { return Gb18030Codec::toUnicode(readBytes(appFolder / name)); }

    MainWindow& start()
    {
        // As the program entry does: the title is also the error box caption.
        QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
        PlayerServices services;
        services.appDir = appFolder.path();
        services.dialogs = &dialogs;
        services.shell = &shell;
        services.players = otherPlayers ? otherPlayers : &players;
        services.volume = &volume;
        services.registry = &registry;
        services.network = otherNetwork ? otherNetwork : &network;
        groupDialog.reset();
        stationEditor.reset();
        mainWindow = std::make_unique<MainWindow>(services);
        stationEditor = std::make_unique<StationEditorDialog>(mainWindow->catalogue(), mainWindow->selection(), dialogs, mainWindow.get());
        groupDialog = std::make_unique<GroupNameDialog>(mainWindow->catalogue(), mainWindow->selection(), dialogs, mainWindow.get());
        mainWindow->attachDialogs(stationEditor.get(), groupDialog.get());
        return *mainWindow;
    }

    TempDir appFolder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    FakePlayerFactory players;
    WaveVolume volume{appFolder / "wavevolume"};
    RegistryStore registry{appFolder / "registry.reg"};
    QtNetworkServices network;
    NetworkServices* otherNetwork = nullptr; // instead of network at the next start()
    PlayerFactory* otherPlayers = nullptr;   // instead of players at the next start()
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<StationEditorDialog> stationEditor;
    std::unique_ptr<GroupNameDialog> groupDialog;

    ~PlayerFixture()
    {
        groupDialog.reset(); // the dialogs go before the window that owns them
        stationEditor.reset();
    }
};
