/*
 * Finds faults in the access keys of a menu or a window and returns them as lines of text, an
 * empty list meaning none. Both entry points feed captions to one KeyCheck, which remembers the
 * keys already taken, so keys are compared within one menu or window only. For a window, the
 * fields are then walked in Tab order to find those that no label leads to.
 */
#include "tests/support/AccessKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

namespace {

// The keys marked in a caption; "&&" is a literal ampersand.
QList<QChar> accessKeys(const QString& text)
{
    QList<QChar> keys;
    // Stops one short of the end, so a lone "&" at the end marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            keys << text[i + 1].toUpper();
        // Skips the character after the "&" as well, so a pair is consumed together: "A&&B&C"
        // yields only C.
        ++i;
    }
    return keys;
}

class KeyCheck {
public:
    explicit KeyCheck(QString owner) : m_owner(std::move(owner)) {}

    void check(const QString& text)
    {
        const QList<QChar> keys = accessKeys(text);
        const QString where = m_owner + QStringLiteral(": ") + text;
        // With no key or several there is no single key to compare, so the caption is reported and
        // takes no part in the search for repeats.
        if (keys.size() != 1) {
            m_faults << where + QStringLiteral(" has %1 access keys").arg(keys.size());
            return;
        }
        if (keys.front() == QLatin1Char('(') || keys.front() == QLatin1Char(')'))
            m_faults << where + QStringLiteral(" has its key on a bracket");
        if (text.count(QLatin1Char('(')) != text.count(QLatin1Char(')')))
            m_faults << where + QStringLiteral(" has a bracket alone");
        // Keys arrive in upper case, so "&f" and "&F" clash. The later caption gets the fault.
        if (m_taken.contains(keys.front()))
            m_faults << where + QStringLiteral(" repeats the key ") + keys.front();
        m_taken.insert(keys.front());
    }
    void fault(const QString& text) { m_faults << m_owner + QStringLiteral(": ") + text; }
    QStringList faults() const { return m_faults; }

private:
    QString m_owner;
    QStringList m_faults;
    QSet<QChar> m_taken;
};

// Read-only text widgets do not count, since nothing can be entered in them.
bool isField(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget);
}

// The window's fields in the order Tab visits them (a combo box's own line
// edit and a view's viewport are parts of their field, not fields).
QList<QWidget*> fieldsInTabOrder(const QWidget& window)
{
    QList<QWidget*> fields;
    QWidget* widget = window.nextInFocusChain();
    // The focus chain is a ring, so coming back to the window ends the walk.
    while (widget && widget != &window) {
        const bool part = qobject_cast<QComboBox*>(widget->parentWidget())
            || qobject_cast<QAbstractItemView*>(widget->parentWidget());
        // isVisibleTo() asks whether the widget would show if the window did, so a window that is
        // not open can be checked too.
        if (!part && isField(widget) && widget->isVisibleTo(&window) && !fields.contains(widget))
            fields << widget;
        widget = widget->nextInFocusChain();
    }
    return fields;
}

} // namespace

QStringList menuAccessKeyFaults(const QString& menuName, const QList<QAction*>& items)
{
    KeyCheck keys(menuName);
    for (const QAction* item : items) {
        if (!item->isSeparator() && !item->text().isEmpty())
            keys.check(item->text());
    }
    return keys.faults();
}

QStringList windowAccessKeyFaults(const QWidget& window, const QStringList& keyless)
{
    KeyCheck keys(window.objectName().isEmpty() ? window.windowTitle() : window.objectName());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // The exemption compares the whole caption, including any "&" in it.
        if (button->isVisibleTo(&window) && !button->text().isEmpty() && !keyless.contains(button->text()))
            keys.check(button->text());
    }
    QSet<const QWidget*> labelled;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() && label->isVisibleTo(&window)) {
            keys.check(label->text());
            // Recorded even if the label's own key is at fault, so one bad label is not reported a
            // second time through its field.
            labelled.insert(label->buddy());
        }
    }
    const QList<QWidget*> fields = fieldsInTabOrder(window);
    // Starts at 1 because the first field has the focus from the start.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (!labelled.contains(fields[i]))
            keys.fault(fields[i]->objectName() + QStringLiteral(" has no label with an access key"));
    }
    return keys.faults();
}
