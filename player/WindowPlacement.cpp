/*
 * Carries the main window's geometry between the settings file and the widget. restore() reads
 * each value with the window's present one as fallback, and save() writes back only what suits the
 * window's state, so keys it passes over keep their earlier values.
 */
#include "player/WindowPlacement.h"

#include "common/ProfileBatch.h"
#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"

#include <QString>
#include <QWidget>

bool WindowPlacement::knowsPositions(const QString& platformName)
{
    // "wayland", "wayland-egl", "wayland-brcm": every Wayland client plugin.
    return !platformName.startsWith(QLatin1String("wayland"));
}

void WindowPlacement::restore(QWidget& window, const ProfileFile& ini, bool withPosition)
{
    const QRect design = window.geometry();
    const int width = ini.readInteger(Settings::MainForm, Settings::Width, design.width());
    const int height = ini.readInteger(Settings::MainForm, Settings::Height, design.height());
    if (withPosition) {
        // x() and y() count the window frame, as move() does, whereas geometry() leaves it out;
        // with no kept position the window thus stays put.
        const int left = ini.readInteger(Settings::MainForm, Settings::Left, window.x());
        const int top = ini.readInteger(Settings::MainForm, Settings::Top, window.y());
        window.move(left, top);
    }
    window.resize(width, height);
    // Whatever is not exactly "y", a missing key included, opens the window unmaximised.
    const bool maximised = ini.readString(Settings::MainForm, Settings::Max, "n") == "y";
    window.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void WindowPlacement::save(const QWidget& window, ProfileBatch& ini, bool withPosition)
{
    // Only the flag is written, so the size and place of the last unmaximised save survive for
    // restore().
    if (window.isMaximized()) {
        ini.writeString(Settings::MainForm, Settings::Max, "y");
    } else {
        // A minimised window is saved by its normal geometry, unless that is empty.
        const QRect bounds = (window.isMinimized() && !window.normalGeometry().isEmpty()) ? window.normalGeometry() : window.geometry();
        if (withPosition) {
            const QPoint origin = window.isMinimized() ? bounds.topLeft() : window.pos();
            ini.writeInteger(Settings::MainForm, Settings::Left, origin.x());
            ini.writeInteger(Settings::MainForm, Settings::Top, origin.y());
        }
        ini.writeInteger(Settings::MainForm, Settings::Width, bounds.width());
        ini.writeInteger(Settings::MainForm, Settings::Height, bounds.height());
        ini.writeString(Settings::MainForm, Settings::Max, "n");
    }
}
