// Dragging a station with the mouse on a real display (see TrayTestMain.cpp):
// the X server's own pointer, moved by xdotool, so the view's whole drag
// machinery runs, not only the move rules.

#include "player/StationTreeView.h"
#include "player/StationTreeView.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/TreeShape.h"
#include "tests/support/WaitFor.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainWindowDragTest, DroppedStationMovesAndStaysInTheTree)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    PlayerFixture player;
    player.writeFile("dttree.dat", QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n\t\t1/中国之声\r\n\t\t1/经济之声\r\n\t0/北美\r\n\t\t1/KEXP\r\n"));
    // A press the window system takes for a double click plays the station:
    // it finds no record then, as a catalogue without records would.
    player.writeFile("dtlb.dat", QString());
    MainWindow& form = player.start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    named<StationTreeView>(form, "stationTree")->expandAll();
    CatalogueNode* source = findNode(form.catalogue(), QStringLiteral("经济之声"));
    CatalogueNode* target = findNode(form.catalogue(), QStringLiteral("北美"));
    named<StationTreeView>(form, "stationTree")->selectNode(source);
    QCoreApplication::processEvents();

    const auto centre = [&form](CatalogueNode* node) {
        return named<StationTreeView>(form, "stationTree")->viewport()->mapToGlobal(named<StationTreeView>(form, "stationTree")->nodeRect(node).center());
    };
    const QPoint from = centre(source), to = centre(target);
    QStringList script{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = from + (to - from) * step / 8;
        script << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
               << QString::number(at.x()) << QString::number(at.y());
    }
    script << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(pointer.waitForStarted());
    ASSERT_TRUE(waitFor([&pointer] { return pointer.state() == QProcess::NotRunning; }, 20000));
    EXPECT_TRUE(waitFor([&form] {
        CatalogueNode* moved = findNode(form.catalogue(), QStringLiteral("经济之声"));
        return moved && moved->parent() && nodeText(moved->parent()) == QStringLiteral("北美");
    }));
    EXPECT_EQ(QStringLiteral("全球电台[中国大陆[中国之声] 北美[KEXP 经济之声]]"), treeShape(form.catalogue()))
        << "the dropped node must stay in the tree";
    form.close();
}
