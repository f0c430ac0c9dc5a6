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
        // The batch is committed and gone before the file is read back below.
        ProfileBatch batch{ProfileFile(ini)};
        WindowPlacement::save(saved, batch);
        batch.commit();
    }
    const ProfileFile file(ini);
    // The fallbacks, an empty string and 0, differ from the expected values, so a key that was not
    // written fails the check.
    EXPECT_EQ("n", file.readString(Settings::MainForm, Settings::Max, ""));
    EXPECT_EQ(300, file.readInteger(Settings::MainForm, Settings::Width, 0));
    EXPECT_EQ(420, file.readInteger(Settings::MainForm, Settings::Height, 0));

    QWidget restored;
    // Starts from another place and size, so that equality below can only come from the restore.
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
    // Nothing has been written to the file yet, so restore finds no key and must leave the
    // geometry alone.
    WindowPlacement::restore(design, ProfileFile(ini));
    EXPECT_EQ(QPoint(251, 84), design.pos());
    EXPECT_EQ(QSize(263, 464), design.size());

    // Only the maximised flag is stored, with no width or height, so the normal size must still be
    // the 263 by 464 the widget already had.
    ProfileFile(ini).writeString(Settings::MainForm, Settings::Max, "y");
    WindowPlacement::restore(design, ProfileFile(ini));
    EXPECT_TRUE(design.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(QSize(263, 464), design.normalGeometry().size()) << "what un-maximising returns to";
}

TEST(WindowPlacementTest, OnlyWaylandGivesNoPositions)
{
    const struct {
        const char* platform;
        // Variants such as "wayland-egl" count as Wayland too, while an empty platform name counts
        // as one that knows positions.
        bool positions;
    } cases[] = {
        {"xcb", true}, {"offscreen", true}, {"wayland", false}, {"wayland-egl", false}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.positions, WindowPlacement::knowsPositions(QString::fromLatin1(c.platform))) << c.platform;
}

// A Wayland session keeps the size it knows and leaves the position an X11
// session saved, so that the next X11 start opens the window where it was.
TEST(WindowPlacementTest, WithoutPositionsTheKeptPositionStaysAndOnlyTheSizeChanges)
{
    TempDir dir;
    const auto ini = dir / "Ondalo.ini";
    // Stands for the position an earlier X11 session left behind.
    ProfileFile(ini).writeInteger(Settings::MainForm, Settings::Left, 120);
    ProfileFile(ini).writeInteger(Settings::MainForm, Settings::Top, 90);
    QWidget window;
    window.setGeometry(-3, -30, 300, 420); // what Qt reports on Wayland
    {
        ProfileBatch batch{ProfileFile(ini)};
        // The last argument says that positions are unknown: save must then write the size but not
        // the -3 and -30 above, which would overwrite 120 and 90.
        WindowPlacement::save(window, batch, false);
        batch.commit();
    }
    const ProfileFile file(ini);
    EXPECT_EQ(120, file.readInteger(Settings::MainForm, Settings::Left, 0));
    EXPECT_EQ(90, file.readInteger(Settings::MainForm, Settings::Top, 0));
    EXPECT_EQ(300, file.readInteger(Settings::MainForm, Settings::Width, 0));
    EXPECT_EQ(420, file.readInteger(Settings::MainForm, Settings::Height, 0));

    QWidget restored;
    // This start position differs from the kept 120, 90, so a restore that moved the window
    // despite the false argument would show up, while the size must still change from 100 by 100
    // to 300 by 420.
    restored.setGeometry(251, 84, 100, 100);
    WindowPlacement::restore(restored, file, false);
    EXPECT_EQ(QPoint(251, 84), restored.pos()) << "no move: the compositor places the window";
    EXPECT_EQ(QSize(300, 420), restored.size());
}
