#pragma once
// A flat button whose caption has a colour of its own (the red Stop, the
// blue Play), worked out again from the palette whenever the palette
// changes; a disabled button greys out as usual.

#include <QToolButton>

class AccentButton : public QToolButton {
    Q_OBJECT
public:
    using Colour = QColor (*)(const QPalette&);
    AccentButton(const QString& caption, Colour colour, QWidget* parent = nullptr);

    QColor captionColour() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();

    Colour m_colour;
    bool m_applying = false;
};
