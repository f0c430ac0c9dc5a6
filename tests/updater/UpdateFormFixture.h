#pragma once
// A fresh application folder and scripted dialogs for each window test.

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "UpdateFormU.h"

#include <gtest/gtest.h>

#include <memory>

class UpdateFormTest : public ::testing::Test {
protected:
    // The window as the program creates it, with this command line.
    TupdateForm& Make(const QStringList& arguments = {});
    // Shown, as the program does at once (reads the stored server row).
    TupdateForm& Show(const QStringList& arguments = {});

    // slist.dat with two servers: "甲" at http://a.example/ and "乙" at http://b.example/.
    void WriteTwoServers();
    void WriteServerList(const std::string& bytes);
    void WriteSetting(const char* key, const std::string& value);
    std::string ReadSetting(const char* key) const;
    bool HasSetting(const char* key) const;

    TempDir App;
    ScriptedDialogs Dialogs;
    std::unique_ptr<TupdateForm> Form;
};

// Bytes of the data code page.
std::string Gb(const char* utf8);
