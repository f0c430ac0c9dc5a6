// The built player in a temporary application folder, closed the way the
// updater closes it.

#include "CloseRequestClient.h"
#include "Gb18030Codec.h"
#include "ProfileFile.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(PlayerEndToEnd, CloseRequestRunsTheClosingSequenceAndEndsTheProgram)
{
    TempDir app;
    TempDir runtime; // our own socket folder: no other player can answer
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path().string()));

    std::filesystem::copy_file(std::filesystem::path(ONDALO_APP_DIR) / "Ondalo", app / "Ondalo");
    const std::string tree = Gb18030Codec::FromUnicode(QStringLiteral("2/全球电台\r\n\t0/组\r\n\t\t1/台\r\n"));
    WriteBytes(app / "dttree.dat", tree);

    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player.setProcessEnvironment(environment);
    player.start(QString::fromStdString((app / "Ondalo").string()), {});
    ASSERT_TRUE(player.waitForStarted());

    CloseRequestClient client(QStringLiteral("云雀星网络收音机"));
    QElapsedTimer waited;
    waited.start();
    while (!client.AnyRunning() && player.state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::msleep(50);
    ASSERT_TRUE(client.AnyRunning()) << "the player never started listening";

    client.RequestCloseAll();
    EXPECT_FALSE(client.AnyRunning());
    ASSERT_TRUE(player.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, player.exitStatus());
    EXPECT_EQ(0, player.exitCode());

    EXPECT_EQ(tree, ReadBytes(app / "dttree.dat"));
    const ProfileFile ini(app / "Ondalo.ini");
    EXPECT_EQ("n", ini.ReadString("mainForm", "max", ""));
    EXPECT_EQ("组", Gb18030Codec::ToUnicode(ini.ReadString("other", "TreeSelect", "")).toStdString());
    EXPECT_EQ(263, ini.ReadInteger("mainForm", "Width", 0));
}
