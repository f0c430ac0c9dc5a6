/*
 * Makes a read-only line edit pass for a label and reports a plain left click on it. The press
 * handler notes the button and position, the release handler judges them, and both still pass the
 * event to QLineEdit, so text can be selected as usual.
 */
#include "player/services/about/LabelLikeEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

LabelLikeEdit::LabelLikeEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    setReadOnly(true);
    setFrame(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
    // Shows the start of a text too wide for the edit; setting the text leaves the cursor at its
    // end.
    setCursorPosition(0);
}

void LabelLikeEdit::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
}

QColor LabelLikeEdit::textColour() const
{
    return palette().color(QPalette::Text);
}

void LabelLikeEdit::focusInEvent(QFocusEvent* event)
{
    // QLineEdit selects everything when the keyboard brings the focus.
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(event);
    if (!m_selectOnFocus && !hadSelection)
        deselect();
}

void LabelLikeEdit::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QLineEdit::mousePressEvent(event);
}

void LabelLikeEdit::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved();
    QLineEdit::mouseMoveEvent(event);
}

void LabelLikeEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The Manhattan length adds both axes: released 3 pixels right and 4 down it is 7, a click if
    // the drag distance is 10.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance();
    m_pressed = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        Q_EMIT clicked();
}
