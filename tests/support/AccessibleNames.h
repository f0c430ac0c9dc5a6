#pragma once
// What a screen reader says for a window's controls: every field, list,
// choice and table has a name of its own (not its current value), and a
// field that a label leads to is named by that label.

#include <QStringList>

class QWidget;

// What is wrong with the names of window's controls ("" when nothing is).
QStringList accessibleNameFaults(const QWidget& window);
