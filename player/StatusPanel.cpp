#include "player/StatusPanel.h"

#include "player/ThemeColours.h"

#include <QPainter>

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

QColor StatusPanel::background() const
{
    return ThemeColours::statusPanel(palette());
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), background());
    }
    QFrame::paintEvent(event); // the bevel over it
}
