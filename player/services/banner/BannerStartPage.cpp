/*
 * Draws a picture, still or animated, that acts as a link. The constructor sets m_movie only once
 * a first frame has been decoded; painting and the mouse handlers all depend on that through
 * pictureRect, which is empty without it. Drawing and hit testing share that rectangle, so the
 * link always lies where the picture is.
 */
#include "player/services/banner/BannerStartPage.h"

#include "platform/Shell.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

#include <algorithm>

namespace {

const QString ShippedPicture = QStringLiteral(":/banner/default.gif");
const QString SharpPicture = QStringLiteral(":/banner/default.svg");

// The maker may put a picture of its own in place of ours: that one is
// shown as it is.
bool isShippedPicture(const std::filesystem::path& picture)
{
    // Compares whole contents, not names; a file that cannot be opened counts as not shipped.
    QFile file(QString::fromStdString(picture.string()));
    QFile shipped(ShippedPicture);
    return file.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly) && file.readAll() == shipped.readAll();
}

} // namespace

BannerStartPage::BannerStartPage(const std::filesystem::path& picture, QString homeUrl, Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_homeUrl(std::move(homeUrl))
    , m_shell(shell)
{
    setAutoFillBackground(true);
    // Without tracking, moves arrive only while a button is down and the hand cursor would not
    // appear on hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);

    std::error_code error;
    if (!std::filesystem::is_regular_file(picture, error))
        return;
    auto movie = std::make_unique<QMovie>(QString::fromStdString(picture.string()));
    // Decoding frame 0 now gives currentPixmap a size before anything plays.
    if (!movie->isValid() || !movie->jumpToFrame(0))
        return;
    connect(movie.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    // frameCount is 0 when the format cannot tell, so such a picture is played too.
    if (movie->frameCount() != 1)
        movie->start();
    m_movie = std::move(movie);
    m_sharp = isShippedPicture(picture);
}

// Defined here because QMovie is only forward declared in the header, and unique_ptr needs the
// full type to delete it.
BannerStartPage::~BannerStartPage() = default;

// With a picture 760 wide, a strip of 1000 puts its left edge at 120; a strip of 700 would give
// -30, raised to 0.
QRect BannerStartPage::pictureRect() const
{
    if (!m_movie)
        return {};
    const QSize size = m_movie->currentPixmap().deviceIndependentSize().toSize();
    // Centred, at the top: the page has no margins. A strip narrower than
    // the picture shows its left part, as a page too wide for its window.
    return {QPoint(std::max(0, (width() - size.width()) / 2), 0), size};
}

void BannerStartPage::paintEvent(QPaintEvent*)
{
    if (!m_movie)
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPixmap sharp = m_sharp && ratio > 1 ? sharpPicture(ratio) : QPixmap();
    painter.drawPixmap(pictureRect().topLeft(), sharp.isNull() ? m_movie->currentPixmap() : sharp);
}

QPixmap BannerStartPage::sharpPicture(qreal ratio)
{
    // Only one ratio is kept, so moving to a screen with another ratio draws the picture anew.
    if (!m_sharpPicture.isNull() && qFuzzyCompare(m_sharpPicture.devicePixelRatio(), ratio))
        return m_sharpPicture;
    QImageReader reader(SharpPicture);
    // Size in device pixels: 760 x 60 at ratio 1.5 is read as 1140 x 90, and the ratio set below
    // brings it back to 760 x 60 when painted.
    reader.setScaledSize(pictureRect().size() * ratio);
    QImage image = reader.read(); // null where Qt's SVG plugin is missing: the picture in pixels then
    image.setDevicePixelRatio(ratio);
    m_sharpPicture = QPixmap::fromImage(image);
    return m_sharpPicture;
}

void BannerStartPage::mouseMoveEvent(QMouseEvent* event)
{
    if (pictureRect().contains(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void BannerStartPage::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnLink = event->button() == Qt::LeftButton && pictureRect().contains(event->position().toPoint());
}

void BannerStartPage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressedOnLink && event->button() == Qt::LeftButton
        && pictureRect().contains(event->position().toPoint());
    // Cleared on every release, so each click needs a fresh press on the picture.
    m_pressedOnLink = false;
    if (click)
        m_shell.openWebPage(m_homeUrl);
}
