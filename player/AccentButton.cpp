/*
 * Writes the colour function's result into the widget's own palette, at construction and again at
 * each palette change that comes from outside.
 */
#include "player/AccentButton.h"

#include <QEvent>

AccentButton::AccentButton(const QString& caption, Colour colour, QWidget* parent)
    : QToolButton(parent), m_colour(colour)
{
    setText(caption);
    setAutoRaise(true);
    applyColour();
}

QColor AccentButton::captionColour() const
{
    return palette().color(QPalette::Active, QPalette::ButtonText);
}

void AccentButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyColour();
}

void AccentButton::applyColour()
{
    // Setting our own palette sends a palette change of its own.
    m_applying = true;
    QPalette colours = palette();
    const QColor caption = m_colour(colours);
    colours.setColor(QPalette::Active, QPalette::ButtonText, caption);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, caption);
    // The resulting change event reaches changeEvent during this call, so m_applying may drop only
    // after it.
    setPalette(colours);
    m_applying = false;
}
