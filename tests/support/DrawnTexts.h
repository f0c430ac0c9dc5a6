#pragma once
// The texts a widget draws when it paints, line by line from the top, as
// a reader would see them: what got shortened with "…" or lost shows here
// where the widget's own text properties still hold it whole.

#include <QStringList>

class QWidget;

// Each line of text drawn at one height, its pieces joined from left to right.
QStringList drawnTextLines(QWidget& widget);
