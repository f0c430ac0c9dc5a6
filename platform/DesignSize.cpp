#include "platform/DesignSize.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Places the controls now, as showing the window would, so that a window
// that is not shown yet already has its controls where they will be.
void placeChildren(QWidget& widget)
{
    if (QLayout* layout = widget.layout()) {
        layout->activate();
        layout->setGeometry(widget.rect());
    }
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            placeChildren(*child);
}

} // namespace

void fixDesignSize(QWidget& window, const QSize& designed)
{
    QLayout* layout = window.layout();
    layout->activate();
    const QSize least = layout->totalMinimumSize();
    const int width = std::max(designed.width(), least.width());
    int height = std::max(designed.height(), least.height());
    if (layout->hasHeightForWidth())
        height = std::max(height, layout->totalMinimumHeightForWidth(width));
    window.setFixedSize(width, height);
    placeChildren(window);
}

void keepDesignWidth(QPushButton& button, int designed)
{
    // The text and glyph fit inside the button's frame, where the style draws
    // them centred; at the design widths the style's own margin is not kept
    // either.
    const QStyle* style = button.style();
    int needed = button.fontMetrics().horizontalAdvance(QString(button.text()).remove(QLatin1Char('&')))
        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4; // the gap the style leaves after a glyph
    button.setFixedWidth(std::max(designed, needed));
}

QVBoxLayout* designColumn(QWidget& owner, const QMargins& margins)
{
    auto* column = new QVBoxLayout(&owner);
    column->setContentsMargins(margins);
    column->setSpacing(0);
    return column;
}

void addIndented(QBoxLayout& column, QWidget* widget, const QMargins& indent)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(indent);
    row->addWidget(widget);
    column.addLayout(row);
}
