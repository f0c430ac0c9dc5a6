// The proxy settings dialog: what it shows from the store, what OK writes,
// and that Cancel and every failure leave the user's store as it was.

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryStore.h"
#include "player/services/proxy/ProxyDialog.h"
#include "tests/support/NamedChild.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

#include <csignal>
#include <iterator>

#include <sys/resource.h>

namespace {

// Drives the real ProxyDialog through its named child widgets, with a store file in a temporary
// folder and scripted answers in place of message boxes. A test puts text in the store, opens the
// dialog, clicks, and then checks the widgets, the messages asked and the file itself. Answers
// have to be queued before the step that brings up a message, which can be opening the dialog as
// well as pressing OK. The loops share one fixture, so they clear the recorded messages, and where
// needed the file, between cases.
const char* const ReadError = "读取代理服务器设置参数出错。";
const char* const WriteError = "设置代理服务器出错。";
const std::string Header = "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP]\n";
const char* const RealKeys = "SOFTWARE\\RealNetworks\\RealMediaSDK\\6.0\\Preferences\\";

class ProxyDialogTest : public ::testing::Test {
protected:
    // The store lies one folder below the temporary one, and that folder has to exist before the
    // file can be written.
    void store(const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        writeBytes(file, text);
    }
    // Opens the dialog as the menu command does, without blocking.
    std::unique_ptr<ProxyDialog> open()
    {
        // The dialog works on the fixture's store and scripted messages, so a test can look at
        // both while the dialog is still open.
        auto dialog = std::make_unique<ProxyDialog>(registry, dialogs);
        dialog->show();
        return dialog;
    }
    // A given proxy with this port, and OK; the dialog as OK left it.
    std::unique_ptr<ProxyDialog> submitGivenProxy(const char* port)
    {
        // The given proxy is chosen first, as a user would have to, since address and port are
        // enabled for that choice alone. The caller gets the dialog back whether OK closed it or a
        // refused port kept it open.
        auto dialog = open();
        QTest::mouseClick(named<QRadioButton>(*dialog, "givenButton"), Qt::LeftButton);
        named<QComboBox>(*dialog, "addressBox")->setEditText(QStringLiteral("proxy.lan"));
        named<QLineEdit>(*dialog, "portEdit")->setText(QString::fromUtf8(port));
        QTest::mouseClick(named<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
        return dialog;
    }
    // An empty value name means the default value of the key, written as @ in the file. The result
    // is used without a check for absence, so call this after an OK that has written the store.
    std::string realValue(const char* key)
    {
        return registry.read().value(RegistryRoot::ClassesRoot, std::string(RealKeys) + key, "")->data;
    }

    // The order of these members matters: the file path is made from the folder, and the store
    // from the path. Destruction runs the other way, so the folder outlives the store.
    TempDir dir;
    std::filesystem::path file = dir / "ondalo" / "registry.reg";
    RegistryStore registry{file};
    ScriptedDialogs dialogs;
};

TEST_F(ProxyDialogTest, ShowsTheStoredChoiceWithAddressAndPortEnabledOnlyForAGivenProxy)
{
    struct Case {
        const char* what;
        std::string file;
        const char* checked; // the object name of the choice shown
        const char* address;
        const char* port;
        bool readError;
    };
    // Style 7 is shown as a direct connection without a message, because its bytes are of the
    // right kind. A dword style fails the reading at once, so the address p after it is not shown.
    // A port of the wrong kind fails last, so style and address are shown and the port falls back
    // to 80.
    const Case cases[] = {
        {"no store", "", "directButton", "", "80", false},
        {"a given proxy", Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"代理.cn\"\n\"ProxyPort\"=hex:90,1f,00,00\n",
         "givenButton", "代理.cn", "8080", false},
        {"the browser's", Header + "\"ProxyStyle\"=hex:01,00,00,00\n", "browserButton", "", "80", false},
        {"an unknown style", Header + "\"ProxyStyle\"=hex:07,00,00,00\n", "directButton", "", "80", false},
        {"a style of the wrong type", Header + "\"ProxyStyle\"=dword:00000002\n\"ProxyName\"=\"p\"\n",
         "directButton", "", "80", true},
        {"a port of the wrong type", Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"p\"\n\"ProxyPort\"=\"1\"\n",
         "givenButton", "p", "80", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before would otherwise still be there for a case that wants no
        // store.
        std::filesystem::remove(file);
        if (!c.file.empty())
            store(c.file);
        dialogs.clearAsked();
        // An answer is queued just for the cases that bring up a message, so none is left waiting
        // for a later case.
        if (c.readError)
            dialogs.answer({MessageResult::Ok});
        const auto dialog = open();
        EXPECT_TRUE(named<QRadioButton>(*dialog, c.checked)->isChecked());
        EXPECT_EQ(named<QComboBox>(*dialog, "addressBox")->currentText(), QString::fromUtf8(c.address));
        EXPECT_EQ(named<QLineEdit>(*dialog, "portEdit")->text(), QString::fromUtf8(c.port));
        const bool given = std::string_view(c.checked) == "givenButton";
        EXPECT_EQ(named<QComboBox>(*dialog, "addressBox")->isEnabled(), given);
        EXPECT_EQ(named<QLineEdit>(*dialog, "portEdit")->isEnabled(), given);
        EXPECT_EQ(dialogs.askedTexts(), c.readError ? QStringList{QString::fromUtf8(ReadError)} : QStringList{});
        // focusWidget is asked of the dialog rather than the application, so the check does not
        // depend on the window being the active one.
        EXPECT_EQ(dialog->focusWidget(), named<QPushButton>(*dialog, "okButton"));
    }
}

TEST_F(ProxyDialogTest, AStoreItCannotReadIsReportedAndKeptAside)
{
    // This text lacks the registry header, so it fails as a whole document, not at a single value;
    // the dialog then shows the defaults.
    store("my own notes\n");
    dialogs.answer({MessageResult::Ok});
    const auto dialog = open();
    EXPECT_EQ(dialogs.askedTexts(), QStringList{QString::fromUtf8(ReadError)});
    EXPECT_TRUE(named<QRadioButton>(*dialog, "directButton")->isChecked());
    auto kept = file;
    // The += adds to the file name itself, giving registry.reg.bad beside the store; a / would
    // make a path below it.
    kept += ".bad";
    EXPECT_EQ(readBytes(kept), "my own notes\n");
}

TEST_F(ProxyDialogTest, TheRadioButtonsEnableTheAddressForAGivenProxyOnly)
{
    const auto dialog = open();
    QTest::mouseClick(named<QRadioButton>(*dialog, "givenButton"), Qt::LeftButton);
    EXPECT_TRUE(named<QComboBox>(*dialog, "addressBox")->isEnabled());
    EXPECT_TRUE(named<QLineEdit>(*dialog, "portEdit")->isEnabled());
    QTest::mouseClick(named<QRadioButton>(*dialog, "browserButton"), Qt::LeftButton);
    EXPECT_FALSE(named<QComboBox>(*dialog, "addressBox")->isEnabled());
    EXPECT_FALSE(named<QLineEdit>(*dialog, "portEdit")->isEnabled());
    // Five characters are enough for 65535 but also let 99999 through, so the length limit does
    // not replace the range check made on OK.
    EXPECT_EQ(named<QLineEdit>(*dialog, "portEdit")->maxLength(), 5);
}

TEST_F(ProxyDialogTest, OkWritesTheShownAddressAndPortEvenForNoProxy)
{
    store(Header + "\"ProxyStyle\"=hex:02,00,00,00\n\"ProxyName\"=\"proxy.lan\"\n\"ProxyPort\"=hex:90,1f,00,00\n");
    const auto dialog = open();
    // Choosing the direct connection disables address and port but does not empty them, and OK
    // writes what they show: the host and 8080 go in with style 0 and both flags at 0.
    QTest::mouseClick(named<QRadioButton>(*dialog, "directButton"), Qt::LeftButton);
    QTest::mouseClick(named<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(realValue("HTTPProxyHost"), "proxy.lan");
    EXPECT_EQ(realValue("HTTPProxyPort"), "8080");
    EXPECT_EQ(realValue("HTTPProxySupport"), "0");
    EXPECT_EQ(registry.read().value(RegistryRoot::ClassesRoot, "SOFTWARE\\RealNetworks\\RealPlayer\\6.0\\Preferences\\GetHTTPProxyFromBrowser", "")->data, "0");
    EXPECT_EQ(registry.read().value(RegistryRoot::CurrentUser, "Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\MMS", "ProxyStyle"),
              RegistryValue::binaryNumber(0));
}

TEST_F(ProxyDialogTest, ARefusedPortWritesNothingAndKeepsTheDialogOpenOnThePort)
{
    const QString range = QStringLiteral("端口必须是 1 到 65535 之间的数字，代理服务器设置没有改变。");
    // Text that is no number gets the general write error, while a number outside 1 to 65535 gets
    // the message naming the range; -1 counts as a number here.
    const struct {
        const char* port;
        QString message;
    } cases[] = {
        {"abc", QString::fromUtf8(WriteError)}, {"", QString::fromUtf8(WriteError)},
        {"-1", range}, {"0", range}, {"65536", range}, {"99999", range},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        dialogs.clearAsked();
        dialogs.answer({MessageResult::Ok});
        const auto dialog = submitGivenProxy(c.port);
        EXPECT_EQ(dialogs.askedTexts(), QStringList{c.message});
        // The file was not there at the start and the cases share it, so this also shows that no
        // earlier refusal left one behind.
        EXPECT_FALSE(std::filesystem::exists(file));
        // Everything typed is still there, the port ready to be mended.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(named<QRadioButton>(*dialog, "givenButton")->isChecked());
        EXPECT_EQ(named<QComboBox>(*dialog, "addressBox")->currentText(), QStringLiteral("proxy.lan"));
        EXPECT_EQ(named<QLineEdit>(*dialog, "portEdit")->text(), QString::fromUtf8(c.port));
        EXPECT_EQ(dialog->focusWidget(), named<QLineEdit>(*dialog, "portEdit"));
    }
    // The mended port is written and closes the dialog.
    dialogs.clearAsked();
    // One answer is enough: 99999 brings up the range message, and the second OK with 8080 has
    // nothing to report.
    dialogs.answer({MessageResult::Ok});
    auto dialog = submitGivenProxy("99999");
    named<QLineEdit>(*dialog, "portEdit")->setText(QStringLiteral("8080"));
    QTest::mouseClick(named<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(realValue("HTTPProxyPort"), "8080");
}

TEST_F(ProxyDialogTest, AcceptedPortsAtTheEndsOfTheRangeAreWritten)
{
    for (const char* port : {"1", "65535"}) {
        SCOPED_TRACE(port);
        dialogs.clearAsked();
        // The dialog is a temporary that lives until the end of this statement, so it is gone
        // before the store is read below. On the second pass it opens on port 1 from the first
        // pass and replaces it with 65535.
        EXPECT_FALSE(submitGivenProxy(port)->isVisible());
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(realValue("HTTPProxyPort"), port);
    }
}

TEST_F(ProxyDialogTest, AStoreTooLargeOrSpecialIsReportedNeverMovedOrReplaced)
{
    std::filesystem::create_directories(file.parent_path());
    // The filler alone is as long as the limit, so the header and the line end push the file over
    // it. Lines starting with a semicolon are comments in this format, so size is the reason for
    // the refusal, not the contents.
    const std::string large = Header + std::string(RegistryStore::MaxFileBytes, ';') + "\n";
    writeBytes(file, large);
    // Two answers are needed because the file is refused twice, once when the dialog reads it and
    // again when OK tries to write.
    dialogs.answer({MessageResult::Ok, MessageResult::Ok});
    const auto dialog = open();
    QTest::mouseClick(named<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
    const QString refused = QStringLiteral("文件 %1 大于 1048576 字节，程序不读取也不改写它.").arg(QString::fromStdString(file.string()));
    EXPECT_EQ(dialogs.askedTexts(), (QStringList{refused, refused}));
    EXPECT_EQ(readBytes(file), large);
    // Two entries mean that no copy was set aside, unlike a store whose text cannot be understood.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2) << "the file and its lock";
}

TEST_F(ProxyDialogTest, CancelLeavesTheStoreAsItWas)
{
    const std::string before = Header + "\"ProxyStyle\"=hex:01,00,00,00\n";
    store(before);
    const auto dialog = open();
    QTest::mouseClick(named<QRadioButton>(*dialog, "givenButton"), Qt::LeftButton);
    named<QLineEdit>(*dialog, "portEdit")->setText(QStringLiteral("3128"));
    QTest::mouseClick(named<QPushButton>(*dialog, "cancelButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The bytes are compared, not the values, so rewriting the same settings in another form would
    // fail too.
    EXPECT_EQ(readBytes(file), before);
}

TEST_F(ProxyDialogTest, AStoreThatCannotBeWrittenIsReportedAndKeepsItsValues)
{
    const std::string before = Header + "\"ProxyStyle\"=hex:01,00,00,00\n";
    store(before);
    dialogs.answer({MessageResult::Ok});
    const auto dialog = open();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored the write returns an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // The old text holds one value and the new one adds the other keys, so it cannot fit in the
    // old length. Just the soft limit is lowered, which lets the process raise it again
    // afterwards.
    full.rlim_cur = before.size(); // a full disk: the longer store cannot be written
    ::setrlimit(RLIMIT_FSIZE, &full);
    // The limit holds for the whole process, so it covers this click alone and is lifted before
    // the checks, which may write output of their own.
    QTest::mouseClick(named<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(dialogs.askedTexts(), QStringList{QString::fromUtf8(WriteError)});
    // A failed write closes the dialog, whereas a refused port keeps it open.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(readBytes(file), before);
}

} // namespace
