#include "player/ThemeColours.h"

#include <QPalette>

#include <cmath>

namespace {

constexpr double ReadableContrast = 4.5;

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

bool isDark(const QColor& colour)
{
    return colour.lightness() < 128;
}

QColor mixed(const QColor& a, const QColor& b, double share)
{
    const auto channel = [share](int from, int to) { return int(std::lround(from + (to - from) * share)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

} // namespace

namespace ThemeColours {

QColor statusPanel(const QPalette& palette)
{
    // Hue 60 (yellow) at 3.8 % saturation, one per cent below the window's
    // value: (239, 239, 239) gives (237, 237, 228).
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    return QColor(QColor::fromHsvF(60.0f / 360.0f, 0.038f, window.valueF() * 0.99f).rgb());
}

QColor playText(const QPalette& palette)
{
    return readableOn(palette.color(QPalette::Active, QPalette::Link), palette.color(QPalette::Active, QPalette::Button));
}

QColor stopText(const QPalette& palette)
{
    return readableOn(QColor(Qt::red), palette.color(QPalette::Active, QPalette::Button));
}

QColor readableOn(const QColor& wanted, const QColor& background)
{
    if (!isDark(background))
        return wanted;
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = mixed(wanted, Qt::white, step / 20.0);
        if (contrastRatio(candidate, background) >= ReadableContrast)
            return candidate;
    }
    return QColor(Qt::white);
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ThemeColours
