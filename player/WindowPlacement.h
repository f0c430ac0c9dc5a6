#pragma once
// The main window's place and size in the settings file: read at start-up,
// written by the closing sequence.

class ProfileBatch;
class ProfileFile;
class QWidget;

namespace WindowPlacement {
// The kept geometry, or the window's design geometry where none is kept; it
// is also what un-maximising a maximised window returns to.
void restore(QWidget& window, const ProfileFile& ini);
// A maximised window keeps only that it was; a minimised one keeps where it
// will come back.
void save(const QWidget& window, ProfileBatch& ini);
} // namespace WindowPlacement
