#pragma once
// A choice box that a screen reader hears by its accessible name. Qt 6.4
// on Linux names every choice box by its current value ("全部 combo box")
// and leaves its label to a relation that not every reader follows; this
// box is heard by its name, its choice as its value, and keeps its list as
// its child. A box without a name is heard as Qt's own.

#include <QAccessibleWidget>
#include <QComboBox>

class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};

class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box);

    // Makes NamedComboBox heard so; once per process is enough, more is harmless.
    static void install();

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QComboBox* box() const;
};
