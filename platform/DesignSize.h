#pragma once
// Laid-out windows keep the sizes they were designed at in the Chinese
// interface, and grow only where their contents need more room: a longer
// English text, another font. A window never cuts what its layout holds.

#include <QMargins>

class QBoxLayout;
class QPushButton;
class QSize;
class QVBoxLayout;
class QWidget;

// Fixes the window's size at the design size, or larger where the minimum of
// its layout (wrapped texts at that width included) does not fit.
void fixDesignSize(QWidget& window, const QSize& designed);

// The button keeps its design width, or takes what its text and glyph need
// inside its frame; the style's usual 80-pixel floor does not count.
void keepDesignWidth(QPushButton& button, int designed);

// The window's column of controls, its margins as designed, its gaps added
// one by one where the design has them.
QVBoxLayout* designColumn(QWidget& owner, const QMargins& margins);

// Adds a control set in from the column's edges by indent.
void addIndented(QBoxLayout& column, QWidget* widget, const QMargins& indent);
