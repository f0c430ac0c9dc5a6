/*
 * Gathers complaints about the accessible names in one window, in two passes that add to the same
 * list. The first asks Qt's accessibility interface for the name of each field, list, choice or
 * slider and reports a blank one or one that equals the current value. The second goes from each
 * label to its buddy and compares the buddy's name with the label's caption, freed of its key
 * mark. A control can therefore be reported by both passes.
 */
#include "tests/support/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Parks "&&" as \x01 while the single marks are removed, then turns it into a real ampersand: "A
// && &B" becomes "A & B".
QString withoutAccessKey(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

bool isNamedControl(const QWidget* widget)
{
    // Scroll bars are sliders and headers are item views by inheritance, so they match here too
    // and the caller has to sort them out.
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QLineEdit*>(widget);
}

// The edit of an editable choice box that has a name of its own: the focus
// goes there, so the name must be there too.
bool isNamedBoxEdit(const QWidget* widget)
{
    const auto* box = qobject_cast<const QComboBox*>(widget->parentWidget());
    return box && !box->accessibleName().isEmpty() && box->lineEdit() == widget;
}

// Choice boxes and line edits have a value here. For other controls the empty result switches off
// the caller's comparison of name and value.
QString valueOf(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return {};
}

QString describe(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

} // namespace

QStringList accessibleNameFaults(const QWidget& window)
{
    QStringList faults;
    const QString owner = describe(&window) + QStringLiteral(": ");
    // findChildren also reaches into child dialogs, whose controls have another window() and are
    // skipped. The window passed in must itself be top-level, or its own controls would be skipped
    // too.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Scroll bars and headers are parts of their list, named with it.
        if (!isNamedControl(widget) || widget->window() != &window || qobject_cast<const QScrollBar*>(widget)
            || qobject_cast<const QHeaderView*>(widget)
            || (qobject_cast<const QComboBox*>(widget->parentWidget()) && !isNamedBoxEdit(widget)))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        // A control without an accessibility interface has an empty name and is reported here.
        if (name.trimmed().isEmpty())
            faults << owner + describe(widget) + QStringLiteral(" has no name");
        else if (!valueOf(widget).isEmpty() && name == valueOf(widget))
            faults << owner + describe(widget) + QStringLiteral(" is named by its value ") + name;
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        // A field may have a name of its own beside its label (the address
        // field under its example): the label's name is then its description.
        if (!buddy || !isNamedControl(buddy))
            continue;
        // The empty check keeps a blank label from matching a description that was not set.
        if (!buddy->accessibleDescription().isEmpty() && buddy->accessibleDescription() == withoutAccessKey(label->text()))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(buddy));
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        // The match is exact: a label "&Name:" asks for "Name:", colon included.
        if (name != withoutAccessKey(label->text()))
            faults << owner + describe(buddy) + QStringLiteral(" is named ") + name + QStringLiteral(", its label says ")
                    + withoutAccessKey(label->text());
    }
    return faults;
}
