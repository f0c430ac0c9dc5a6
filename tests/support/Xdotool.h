#pragma once
// Drives windows on a test display with xdotool, as a user's mouse and keys.

#include <QString>
#include <QStringList>

// Runs xdotool on display; its output, empty when it failed.
QString runXdotool(const QString& display, const QStringList& arguments);
