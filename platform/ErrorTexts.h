#pragma once
// Error messages made below the Qt layer (file errors, the tree file's
// reader) are written in Chinese; the error box shows them in the interface
// language by matching them against their known forms.

#include <QString>

// The message in the interface language; any other message as it is.
QString translatedErrorText(const QString& message);
