#pragma once
// The program's own icon as the user install and the package put it into
// the hicolor icon theme ("ondalo"), shared by both programs' windows and by
// the tray, which names it to a StatusNotifierItem host.

#include <QIcon>

namespace InstalledIcon {
// The name the icon theme knows it by, as the desktop entries say.
inline constexpr char ThemeName[] = "ondalo";
// The window system is handed the window's icon at every size the icon
// offers, each drawn and copied at start-up: a title bar, a task bar or a
// window switcher shows it at 64 pixels at most (a dock or a launcher takes
// the installed icon by its name from the desktop entry). The 128- and
// 256-pixel copies were a fifth of the memory pages the start touched.
inline constexpr int LargestWindowIcon = 64;

// The installed files: every size up to what a window shows, or the
// scalable one; a null icon where none is installed. Looked up where they
// are installed rather than through QIcon::fromTheme: a theme search for a
// name that the current theme lacks reads every folder of every theme it
// inherits from, more than a quarter of the work of starting the player.
QIcon windowIcon();
// Whether the icon theme can give the icon by its name.
bool installed();
} // namespace InstalledIcon
