#include "player/Artwork.h"

#include "common/NodeKind.h"
#include "platform/InstalledIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace {

constexpr int Size = 16;

QPixmap blank(int size = Size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A loudspeaker of the given colour; its box starts at x and spans height h.
void drawSpeaker(QPainter& p, const QColor& colour, qreal x, qreal y, qreal h)
{
    QPainterPath speaker;
    speaker.moveTo(x, y + h * 0.35);
    speaker.lineTo(x + h * 0.3, y + h * 0.35);
    speaker.lineTo(x + h * 0.7, y);
    speaker.lineTo(x + h * 0.7, y + h);
    speaker.lineTo(x + h * 0.3, y + h * 0.65);
    speaker.lineTo(x, y + h * 0.65);
    speaker.closeSubpath();
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(speaker);
}

// Sound waves to the right of a speaker, `count` arcs from the innermost.
void drawWaves(QPainter& p, const QColor& colour, qreal cx, qreal cy, int first, int count, qreal step)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int i = first; i < first + count; ++i) {
        const qreal r = step * (i + 1);
        p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

// One of our pictures at any size: drawn on the 16-unit grid, scaled, so a
// large tray or a scaled screen gets sharp lines instead of a magnified
// 16-pixel picture.
using Drawing = void (*)(QPainter&, int variant);

QPixmap drawn(Drawing draw, int variant, int size = Size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(size) / Size, qreal(size) / Size);
    draw(p, variant);
    return pixmap;
}

void drawTray(QPainter& p, int lit)
{
    drawSpeaker(p, QColor(30, 110, 210), 1, 4, 8);
    if (lit > 0)
        drawWaves(p, QColor(240, 120, 0), 6.5, 8, 0, lit, 2.6);
}

void drawGroup(QPainter& p, int)
{
    const QColor folder(240, 200, 40);
    p.setPen(QPen(folder.darker(150), 1));
    p.setBrush(folder.darker(110));
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1); // tab
    p.setBrush(folder);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9.5), 1, 1);
    drawSpeaker(p, QColor(60, 60, 60), 5, 6.5, 5.5);
}

void drawStation(QPainter& p, int)
{
    const QColor green(20, 160, 60);
    drawSpeaker(p, green, 1, 3, 10);
    drawWaves(p, green.darker(120), 8, 8, 0, 3, 2.3);
}

void drawTop(QPainter& p, int)
{
    const QRectF globe(1.5, 1.5, 13, 13);
    QRadialGradient sea(QPointF(6, 5), 10);
    sea.setColorAt(0, QColor(120, 180, 255));
    sea.setColorAt(1, QColor(20, 70, 190));
    p.setPen(QPen(QColor(10, 40, 120), 1));
    p.setBrush(sea);
    p.drawEllipse(globe);
    p.setPen(QPen(QColor(220, 235, 255, 200), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));    // meridian
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8)); // equator
    p.drawLine(QPointF(3, 4.5), QPointF(13, 4.5));
    p.drawLine(QPointF(3, 11.5), QPointF(13, 11.5));
}

// A selected or disabled icon as the style shows one (tinted with the
// highlight, greyed out), as it does a picture icon.
QPixmap styled(const QPixmap& picture, QIcon::Mode mode)
{
    const auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (mode == QIcon::Normal || !application)
        return picture;
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, picture, &option);
}

// Every size a view, a tray or a panel asks for, at the pixel density of
// the screen it paints on, each drawn only when it is first asked for
// (start-up paints none of them) and kept in the pixmap cache after. A theme
// name, where one is given, is what a StatusNotifierItem host gets as
// IconName (Qt sends it beside the pixmaps), so that the host draws the
// installed icon at its own size and scale.
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(Drawing draw, int variant, int largest, QString themeName = QString())
        : m_draw(draw), m_variant(variant), m_largest(largest), m_themeName(std::move(themeName))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Drawn for the device's pixels, not magnified from the logical size.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        const QString key = QStringLiteral("ondalo-icon-%1-%2-%3-%4")
                                .arg(quintptr(m_draw))
                                .arg(m_variant)
                                .arg(side)
                                .arg(int(mode));
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = styled(drawn(m_draw, m_variant, side), mode);
            QPixmapCache::insert(key, picture);
        }
        return picture;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            if (side <= m_largest)
                sizes << QSize(side, side);
        }
        return sizes;
    }
    QString iconName() override { return m_themeName; }
    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw, m_variant, m_largest, m_themeName); }

private:
    Drawing m_draw;
    int m_variant;
    int m_largest;
    QString m_themeName;
};

QIcon drawnIcon(Drawing draw, int variant = 0, int largest = 256, const QString& themeName = QString())
{
    return QIcon(new DrawnIconEngine(draw, variant, largest, themeName));
}

QIcon trayIcon(int lit, int largest = 256, const QString& themeName = QString())
{
    return drawnIcon(&drawTray, lit, largest, themeName);
}

} // namespace

QPixmap Artwork::groupImage()
{
    return drawn(&drawGroup, 0);
}

QPixmap Artwork::stationImage()
{
    return drawn(&drawStation, 0);
}

QPixmap Artwork::topImage()
{
    return drawn(&drawTop, 0);
}

QIcon Artwork::nodeIcon(int kind)
{
    switch (kind) {
    case StationKind: return drawnIcon(&drawStation);
    case TopKind: return drawnIcon(&drawTop);
    default: return drawnIcon(&drawGroup);
    }
}

QList<QIcon> Artwork::trayFrames()
{
    QList<QIcon> frames;
    for (int lit = 0; lit < 4; ++lit)
        frames << trayIcon(lit);
    return frames;
}

QIcon Artwork::trayStill()
{
    // The frames stay drawn: the theme has no picture of them.
    return trayIcon(3, 256, InstalledIcon::installed() ? QString::fromLatin1(InstalledIcon::ThemeName) : QString());
}

QIcon Artwork::windowIcon()
{
    // The program's own icon where the desktop has it installed; the tray's
    // speaker elsewhere.
    const QIcon installed = InstalledIcon::windowIcon();
    return installed.isNull() ? trayIcon(3, InstalledIcon::LargestWindowIcon) : installed;
}
