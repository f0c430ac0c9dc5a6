#pragma once
// The main window's place and size in the settings file: read at start-up,
// written by the closing sequence.

class ProfileBatch;
class ProfileFile;
class QString;
class QWidget;

namespace WindowPlacement {
// Whether the window system of the Qt platform named (QGuiApplication::
// platformName()) tells and takes window positions. A Wayland compositor
// places windows itself and tells a client nothing of where: Qt reports
// the offset of its own title bar instead (-3, -30), which placed at the
// next start on X11 would put that title bar off screen.
bool knowsPositions(const QString& platformName);

// The kept geometry, or the window's design geometry where none is kept; it
// is also what un-maximising a maximised window returns to. Without
// positions only the size is taken.
void restore(QWidget& window, const ProfileFile& ini, bool withPosition = true);
// A maximised window keeps only that it was; a minimised one keeps where it
// will come back. Without positions the kept one stays as it is, for the
// next start on a window system that has them.
void save(const QWidget& window, ProfileBatch& ini, bool withPosition = true);
} // namespace WindowPlacement
