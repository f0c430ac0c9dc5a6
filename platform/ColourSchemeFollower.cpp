/*
 * Switches the application between a built-in dark palette and the one saved at construction, as
 * the portal reports the preference. Each report reaches follow(), which lets paletteFor() choose
 * and sets the result only when it differs from the palette in place. The follower must therefore
 * be made while the theme's own palette is still set.
 */
#include "platform/ColourSchemeFollower.h"

#include <QApplication>
#include <QStyle>

ColourSchemeFollower::ColourSchemeFollower(ColourSchemePortal& portal, QObject* parent)
    : QObject(parent), m_themePalette(QApplication::palette())
{
    connect(&portal, &ColourSchemePortal::schemeChanged, this, &ColourSchemeFollower::follow);
    // The portal may already have its answer, and schemeChanged is not repeated for it.
    follow(portal.scheme());
}

std::optional<QPalette> ColourSchemeFollower::paletteFor(ColourScheme scheme, const QPalette& themePalette,
                                                         const QStyle& style)
{
    const bool fusion = style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    // Compares the saved palette, not the current one: our own dark palette would otherwise pass
    // for a theme's choice and block the way back to light.
    const bool themeChoseColours = themePalette != style.standardPalette();
    if (!fusion || themeChoseColours)
        return std::nullopt;
    if (scheme == ColourScheme::PreferDark)
        return darkPalette();
    return themePalette;
}

QPalette ColourSchemeFollower::darkPalette()
{
    // Fusion's light palette turned over: the same roles, dark faces, light text.
    const QColor window(53, 53, 53), base(36, 36, 36), text(232, 232, 232), disabledText(127, 127, 127);
    QPalette dark(text, window, window.lighter(150), window.darker(200), window.darker(150), text, text, base, window);
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::ToolTipBase, QColor(64, 64, 52));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, disabledText);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    dark.setColor(QPalette::LinkVisited, QColor(190, 140, 255));
    dark.setColor(QPalette::Shadow, Qt::black);
    // Calls without a group write every colour group, so the Disabled colours must be set after
    // them.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabledText);
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    dark.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return dark;
}

void ColourSchemeFollower::follow(ColourScheme scheme)
{
    const std::optional<QPalette> palette = paletteFor(scheme, m_themePalette, *QApplication::style());
    if (palette && *palette != QApplication::palette())
        QApplication::setPalette(*palette);
}
