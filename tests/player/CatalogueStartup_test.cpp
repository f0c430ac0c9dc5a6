// The catalogue's start-up checks alone, on a data folder the test writes.

#include "player/CatalogueStartup.h"

#include "common/StationCatalogue.h"
#include "platform/Gb18030Codec.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(CatalogueStartupTest, ATreeCutShortByANulIsReportedKeptAsideAndLoadedUpToTheBadLine)
{
    TempDir dir;
    StationCatalogue catalogue(dir.path());
    // The third line is built with its length, 7: two tabs, "1/A" and two NULs. Without the length
    // the string would end at the first NUL and the file would hold none.
    const std::string tree = Gb18030Codec::fromUnicode(QStringLiteral("2/全球电台\r\n\t0/中国大陆\r\n"))
        + std::string("\t\t1/A\0\0", 7) + Gb18030Codec::fromUnicode(QStringLiteral("\r\n\t0/欧洲\r\n"));
    writeBytes(catalogue.treeFile(), tree);
    ScriptedDialogs dialogs;

    CatalogueStartup startup(catalogue, dialogs, nullptr, dir.path(), nullptr);
    startup.run();

    const QString path = QString::fromStdString(catalogue.treeFile().string());
    // One arg() call fills both %1 places, since the copy's name is the tree's path with ".bad"
    // added.
    EXPECT_EQ(QStringList{QStringLiteral("文件 %1 第 3 行含有空字符，其后的电台列表未能读出。原文件已另存为 %1.bad.").arg(path)},
              dialogs.askedTexts());
    EXPECT_EQ(tree, readBytes(dir / "dttree.dat.bad"));
    EXPECT_FALSE(startup.treeFileUnsafe()) << "kept aside: the closing sequence may write the tree";
    EXPECT_NE(nullptr, catalogue.findByText(Gb18030Codec::fromUnicode(QStringLiteral("中国大陆"))));
    EXPECT_EQ(nullptr, catalogue.findByText(Gb18030Codec::fromUnicode(QStringLiteral("欧洲"))));
}

TEST(CatalogueStartupTest, NoTreeFileStartsOnTheTopNodeWithoutABox)
{
    TempDir dir;
    StationCatalogue catalogue(dir.path());
    ScriptedDialogs dialogs;
    CatalogueStartup startup(catalogue, dialogs, nullptr, dir.path(), nullptr);
    startup.run();
    // A missing file is an ordinary first start: no message, and still a first node to work on.
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_NE(nullptr, catalogue.firstNode());
    EXPECT_FALSE(startup.treeFileUnsafe());
}
