#include "platform/NamedComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object)
{
    // Qt's own factory answers for "QComboBox" before ours is asked: ours
    // answers for the class above it.
    auto* box = qobject_cast<NamedComboBox*>(object);
    if (className != QLatin1String("NamedComboBox") || !box)
        return nullptr;
    return new NamedComboBoxAccessible(box);
}

} // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent)
{
    NamedComboBoxAccessible::install();
}

NamedComboBoxAccessible::NamedComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

void NamedComboBoxAccessible::install()
{
    QAccessible::installFactory(&namedComboBoxFactory);
}

QComboBox* NamedComboBoxAccessible::box() const
{
    return static_cast<QComboBox*>(widget());
}

QString NamedComboBoxAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        if (!box()->accessibleName().isEmpty())
            return box()->accessibleName();
        [[fallthrough]]; // as Qt's own on Linux: named by the choice
    case QAccessible::Value: return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    default: return QAccessibleWidget::text(type);
    }
}

// As Qt's own: the list first, then the edit of an editable box.
int NamedComboBoxAccessible::childCount() const
{
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface* NamedComboBoxAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int NamedComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (child->object() == box()->view())
        return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}
