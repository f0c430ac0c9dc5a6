/*
 * Paints a widget onto a device that keeps texts instead of pixels and returns them as lines from
 * top to bottom. During rendering the device's engine follows the painter's transform and files
 * each text item by height, then by horizontal place. Once rendering is over, the record is joined
 * into strings. Device and engine last for one call, so no text carries over to the next.
 */
#include "tests/support/DrawnTexts.h"

#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QWidget>

#include <cmath>

namespace {

// Keeps every text item with where it went; draws nothing else.
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        // The transform may be read just when this flag is set; otherwise the last one still
        // holds.
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_transform = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // Items come in the painter's own coordinates. With an offset of 40 down, a baseline at 12
        // is filed under row 52.
        const QPointF placed = m_transform.map(at);
        // Both maps sort by key, which gives the reading order. A second item at the same spot
        // replaces the first.
        m_lines[int(std::lround(placed.y()))].insert(placed.x(), item.text());
    }
    Type type() const override { return QPaintEngine::User; }

    QStringList lines() const
    {
        // A disabled text is drawn twice, its light shadow a pixel off: one line.
        QStringList result;
        int previousY = -10;
        for (auto row = m_lines.cbegin(); row != m_lines.cend(); ++row) {
            QString line;
            for (const QString& piece : row.value())
                line += piece;
            // The same text in rows 20 and 21 gives one line, in rows 20 and 22 two. Different
            // texts in neighbouring rows are both kept.
            if (result.isEmpty() || row.key() - previousY > 1 || result.constLast() != line)
                result << line;
            previousY = row.key();
        }
        return result;
    }

private:
    QTransform m_transform;
    QMap<int, QMap<qreal, QString>> m_lines;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const TextRecordingEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // The same ratio of 1, in Qt's scaled integer form.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const, yet the painter needs an engine it can change.
    mutable TextRecordingEngine m_engine;
};

} // namespace

QStringList drawnTextLines(QWidget& widget)
{
    TextRecordingDevice device(widget.size());
    // Leaves out the window background but includes the children, whose texts belong to the
    // result.
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.engine().lines();
}
