#pragma once
// The lowered panel under the control bar that holds the state, time and
// bit-rate labels. Its background comes from the palette at each paint, so
// it follows a change between light and dark as the rest of the window does.

#include <QFrame>

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
