#include "player/Artwork.h"

#include "common/NodeKind.h"
#include "platform/InstalledIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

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

// The tray picture at any size: drawn on the 16-unit grid, scaled, so a
// large tray gets sharp lines instead of a magnified 16-pixel picture.
QPixmap trayPicture(int lit, int size = Size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(size) / Size, qreal(size) / Size);
    drawSpeaker(p, QColor(30, 110, 210), 1, 4, 8);
    if (lit > 0)
        drawWaves(p, QColor(240, 120, 0), 6.5, 8, 0, lit, 2.6);
    return pixmap;
}

// Every size a tray or a panel asks for, from a 16-pixel XEmbed slot to a
// 256-pixel dock, each drawn only when it is first asked for (start-up
// paints none of them) and kept in the pixmap cache after. A theme name,
// where one is given, is what a StatusNotifierItem host gets as IconName
// (Qt sends it beside the pixmaps), so that the host draws the installed
// icon at its own size and scale.
class TrayIconEngine : public QIconEngine {
public:
    TrayIconEngine(int lit, int largest, QString themeName = QString())
        : m_lit(lit), m_largest(largest), m_themeName(std::move(themeName))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        const QString key = QStringLiteral("ondalo-tray-%1-%2").arg(m_lit).arg(side);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = trayPicture(m_lit, side);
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
    QIconEngine* clone() const override { return new TrayIconEngine(m_lit, m_largest, m_themeName); }

private:
    int m_lit;
    int m_largest;
    QString m_themeName;
};

QIcon trayIcon(int lit, int largest = 256, const QString& themeName = QString())
{
    return QIcon(new TrayIconEngine(lit, largest, themeName));
}

} // namespace

QPixmap Artwork::groupImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor folder(240, 200, 40);
    p.setPen(QPen(folder.darker(150), 1));
    p.setBrush(folder.darker(110));
    p.drawRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1); // tab
    p.setBrush(folder);
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9.5), 1, 1);
    drawSpeaker(p, QColor(60, 60, 60), 5, 6.5, 5.5);
    return pixmap;
}

QPixmap Artwork::stationImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(20, 160, 60);
    drawSpeaker(p, green, 1, 3, 10);
    drawWaves(p, green.darker(120), 8, 8, 0, 3, 2.3);
    return pixmap;
}

QPixmap Artwork::topImage()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
    return pixmap;
}

QIcon Artwork::nodeIcon(int kind)
{
    switch (kind) {
    case StationKind: return QIcon(stationImage());
    case TopKind: return QIcon(topImage());
    default: return QIcon(groupImage());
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
