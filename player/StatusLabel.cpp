#include "player/StatusLabel.h"

StatusLabel::StatusLabel(Qt::Alignment alignment, QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(alignment | Qt::AlignVCenter);
}

void StatusLabel::setStatusText(const QString& text)
{
    if (text == QLabel::text())
        return;
    setText(text);
    // The label has a name of its own, so its text is told as its
    // description (which tells screen readers of the change itself).
    setAccessibleDescription(text);
}
