#pragma once
// A player main window in a temporary application folder, its dialogs
// answered from a script.

#include "FakePlayerFactory.h"
#include "Gb18030Codec.h"
#include "PlayerServices.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "WaveVolume.h"
#include "editFormU.h"
#include "groupFormU.h"
#include "mainFormU.h"

#include <QApplication>

#include <memory>

class PlayerFixture {
public:
    std::filesystem::path AppPath(std::string_view name) const { return App / name; }

    // Data files are GB18030; fixtures are written in UTF-8 source.
    void WriteFile(std::string_view name, const QString& text) const
    {
        WriteBytes(App / name, Gb18030Codec::FromUnicode(text));
    }
    QString ReadFile(std::string_view name) const { return Gb18030Codec::ToUnicode(ReadBytes(App / name)); }

    TMainForm& Start()
    {
        // As the program entry does: the title is also the error box caption.
        QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
        PlayerServices services;
        services.AppDir = App.Path();
        services.Dialogs = &Dialogs;
        services.Shell = &Shell;
        services.Players = &Players;
        services.Volume = &Volume;
        GroupForm.reset();
        EditForm.reset();
        Form = std::make_unique<TMainForm>(services);
        EditForm = std::make_unique<TEditForm>(Form->Catalogue(), Form->Selection(), Dialogs, Form.get());
        GroupForm = std::make_unique<TGroupForm>(Form->Catalogue(), Form->Selection(), Dialogs, Form.get());
        Form->AttachDialogs(EditForm.get(), GroupForm.get());
        return *Form;
    }

    TempDir App;
    ScriptedDialogs Dialogs;
    RecordingShell Shell;
    FakePlayerFactory Players;
    WaveVolume Volume{App / "wavevolume"};
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TEditForm> EditForm;
    std::unique_ptr<TGroupForm> GroupForm;

    ~PlayerFixture()
    {
        GroupForm.reset(); // the dialogs go before the window that owns them
        EditForm.reset();
    }
};
