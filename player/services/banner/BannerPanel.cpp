#include "player/services/banner/BannerPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QFrame* loweredStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    strip->setFixedHeight(2);
    return strip;
}

} // namespace

BannerPanel::BannerPanel(QWidget* parent) : QWidget(parent), m_inset(new QHBoxLayout), m_pages(new QStackedLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(loweredStrip(this));
    // A stacked layout fills what it is given: its margins come from a box around it.
    m_inset->setContentsMargins(1, 0, 1, 0);
    m_inset->addLayout(m_pages);
    column->addLayout(m_inset, 1);
    column->addWidget(loweredStrip(this));
}

void BannerPanel::addPage(QWidget* page)
{
    m_pages->addWidget(page);
    layout()->activate(); // placed now, not at the next turn of the event loop
}

void BannerPanel::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

QRect BannerPanel::pageGeometry() const
{
    return m_inset->contentsRect();
}
