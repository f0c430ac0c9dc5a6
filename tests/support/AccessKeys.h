#pragma once
// Access keys (the "&X" of a caption) as a keyboard user meets them: every
// menu item and every labelled control has exactly one, no two share one
// within a menu or a window, and none sits on a bracket.

#include <QList>
#include <QStringList>

class QAction;
class QWidget;

// What is wrong with the keys of a menu's items ("" when nothing is).
QStringList menuAccessKeyFaults(const QString& menuName, const QList<QAction*>& items);

// What is wrong with the keys of a window's controls: its buttons, the labels
// of its fields, and every field after the first (where the focus starts)
// that no label with a key leads to. Buttons whose caption is in keyless are
// exempt: the ones Enter and Escape reach (OK and Cancel have no key in Qt's
// own dialogs either).
QStringList windowAccessKeyFaults(const QWidget& window, const QStringList& keyless);
