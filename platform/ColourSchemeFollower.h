#pragma once
// Puts a dark palette in place while the desktop prefers dark, and the
// platform theme's own palette back when it prefers light or nothing. Only
// where the style is Fusion and the platform theme has chosen no palette of
// its own: another style draws with its own theme's colours, and a theme
// that sets a palette (a qt6ct scheme, a KDE colour scheme) is the user's
// choice already.

#include "platform/ColourSchemePortal.h"

#include <QObject>
#include <QPalette>

#include <optional>

class QStyle;

class ColourSchemeFollower : public QObject {
    Q_OBJECT
public:
    // Takes the application's palette now as the theme's; follows portal
    // from here on (it must outlive the follower).
    explicit ColourSchemeFollower(ColourSchemePortal& portal, QObject* parent = nullptr);

    // The palette for scheme, or none to keep the one in place.
    static std::optional<QPalette> paletteFor(ColourScheme scheme, const QPalette& themePalette, const QStyle& style);
    static QPalette darkPalette();

private:
    void follow(ColourScheme scheme);

    QPalette m_themePalette;
};
