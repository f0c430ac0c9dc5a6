// The main window's place and size through the settings file, on a plain widget.

#include "player/WindowPlacement.h"

#include "common/ProfileBatch.h"
#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"
#include "tests/support/TempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacementTest, WhatIsSavedIsWhatTheNextStartRestores)
{
    TempDir dir;
    const auto ini = dir / "Ondalo.ini";
    QWidget saved;
    saved.setGeometry(40, 60, 300, 420);
    {
        ProfileBatch batch{ProfileFile(ini)};
        WindowPlacement::save(saved, batch);
        batch.commit();
    }
    const ProfileFile file(ini);
    EXPECT_EQ("n", file.readString(Settings::MainForm, Settings::Max, ""));
    EXPECT_EQ(300, file.readInteger(Settings::MainForm, Settings::Width, 0));
    EXPECT_EQ(420, file.readInteger(Settings::MainForm, Settings::Height, 0));

    QWidget restored;
    restored.setGeometry(0, 0, 100, 100);
    WindowPlacement::restore(restored, file);
    EXPECT_EQ(saved.pos(), restored.pos());
    EXPECT_EQ(QSize(300, 420), restored.size());
    EXPECT_FALSE(restored.windowState() & Qt::WindowMaximized);
}

TEST(WindowPlacementTest, NothingKeptLeavesTheDesignGeometryAndAMaximisedWindowStaysSo)
{
    TempDir dir;
    const auto ini = dir / "Ondalo.ini";
    QWidget design;
    design.setGeometry(251, 84, 263, 464);
    WindowPlacement::restore(design, ProfileFile(ini));
    EXPECT_EQ(QPoint(251, 84), design.pos());
    EXPECT_EQ(QSize(263, 464), design.size());

    ProfileFile(ini).writeString(Settings::MainForm, Settings::Max, "y");
    WindowPlacement::restore(design, ProfileFile(ini));
    EXPECT_TRUE(design.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(QSize(263, 464), design.normalGeometry().size()) << "what un-maximising returns to";
}
