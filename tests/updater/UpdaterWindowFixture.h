#pragma once
// A fresh application folder and scripted dialogs for each window test.

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "updater/UpdaterWindow.h"

#include <gtest/gtest.h>

#include <memory>

class UpdaterWindowTest : public ::testing::Test {
protected:
    // The window as the program creates it, with this command line.
    UpdaterWindow& make(const QStringList& arguments = {});
    // Shown, as the program does at once (reads the stored server row).
    UpdaterWindow& show(const QStringList& arguments = {});

    // slist.dat with two servers: "甲" at http://a.example/ and "乙" at http://b.example/.
    void writeTwoServers();
    void writeServerList(const std::string& bytes);
    void writeSetting(const char* key, const std::string& value);
    std::string readSetting(const char* key) const;
    bool hasSetting(const char* key) const;

    // The data folder; the programs are there too unless programFolder names
    // another folder (an install for every user).
    TempDir appFolder;
    std::filesystem::path programFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<UpdaterWindow> mainWindow;
};

// Clicks the start button, then runs the event loop until the job it
// started has ended, as the program's own loop would.
void clickStart(UpdaterWindow& form);

// The cause of a failure as the window shows it under the status, its
// break opportunities taken out; empty while the line is hidden. Fails the
// test when the line is cut.
QString shownCause(UpdaterWindow& form);

// Asks every running player to close, as the jobs do, and runs the event
// loop until the answer: whether none runs any more.
bool closePlayers(PlayerLink& link, bool aborted = false);

// Bytes of the data code page.
std::string gb(const char* utf8);
