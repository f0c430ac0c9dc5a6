/*
 * Creates the updater window over a temporary application folder, with scripted dialogs, and
 * writes or reads the files the window uses there.
 */
#include "UpdateFormFixture.h"

#include "Gb18030Codec.h"
#include "ProfileFile.h"

#include <QTest>

std::string Gb(const char* utf8)
{
    return Gb18030Codec::FromUnicode(QString::fromUtf8(utf8));
}

TupdateForm& UpdateFormTest::Make(const QStringList& arguments)
{
    // The new window is built before the old one is destroyed, and a reference returned by an
    // earlier call dangles afterwards.
    Form = std::make_unique<TupdateForm>(App.Path(), arguments, Dialogs);
    return *Form;
}

TupdateForm& UpdateFormTest::Show(const QStringList& arguments)
{
    Make(arguments).show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    return *Form;
}

void UpdateFormTest::WriteTwoServers()
{
    WriteServerList(Gb("甲,http://a.example/\r\n乙,http://b.example/\r\n"));
}

void UpdateFormTest::WriteServerList(const std::string& bytes)
{
    WriteBytes(App / "slist.dat", bytes);
}

void UpdateFormTest::WriteSetting(const char* key, const std::string& value)
{
    ProfileFile(App / "Ondalo.ini").WriteString("update", key, value);
}

std::string UpdateFormTest::ReadSetting(const char* key) const
{
    // The default marks a missing key, which lets HasSetting tell it from an empty value.
    return ProfileFile(App / "Ondalo.ini").ReadString("update", key, "<absent>");
}

bool UpdateFormTest::HasSetting(const char* key) const
{
    return ReadSetting(key) != "<absent>";
}
