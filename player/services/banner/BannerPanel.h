#pragma once
// The banner strip at the top of the main window: a 2-pixel lowered strip at
// its top and at its bottom, and between them, one pixel in from either
// side, the page that shows (the start page, or the browser of the banner
// pages). Laid out, not placed by pixel, so it keeps its arrangement at any
// scale.

#include <QWidget>

class QHBoxLayout;
class QStackedLayout;

class BannerPanel : public QWidget {
    Q_OBJECT
public:
    explicit BannerPanel(QWidget* parent = nullptr);

    // page becomes a child of the panel, kept in its place; shown when it is the first.
    void addPage(QWidget* page);
    void showPage(QWidget* page);
    // Where the pages sit in the panel.
    QRect pageGeometry() const;

private:
    QHBoxLayout* m_inset; // the pages' margins
    QStackedLayout* m_pages;
};
