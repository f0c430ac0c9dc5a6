#pragma once
// The main window's own colours, each derived from the palette in use, so
// that the light palette keeps the window's described look and a dark one
// stays readable.

#include <QColor>

class QPalette;

namespace ThemeColours {

// The status panel's background: the window colour with a faint warm tint
// (237, 237, 228 on the light default palette).
QColor statusPanel(const QPalette& palette);
// The Play and Stop texts: the link colour and red, made lighter where the
// button face is dark until they read well on it.
QColor playText(const QPalette& palette);
QColor stopText(const QPalette& palette);

// wanted as it is on a light background; on a dark one mixed with white
// until its contrast ratio with background reaches 4.5 (the text contrast
// that accessibility guidelines ask for).
QColor readableOn(const QColor& wanted, const QColor& background);
// The contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace ThemeColours
