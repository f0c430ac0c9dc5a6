#include "player/StatusLabel.h"

#include <QAccessible>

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
    // The label's own name event is not sent: it has a name of its own.
    setAccessibleDescription(text);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}
