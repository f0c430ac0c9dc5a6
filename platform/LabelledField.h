#pragma once
// A field and the label before it: the label's access key moves the focus to
// the field, and a screen reader names the field by the label. Qt names a
// field by its label by itself, except a choice box on Linux, which it names
// by its current value ("全部 combo box"): the name is set here, and a
// NamedComboBox is heard by it.

#include <QLabel>

inline void labelField(QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    QString name = label->text();
    name.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
    field->setAccessibleName(name.replace(QLatin1Char('\x01'), QLatin1Char('&')));
}
