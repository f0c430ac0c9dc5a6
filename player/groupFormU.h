#pragma once
// Asks for the name of a new group and inserts it into the station tree.

#include <QDialog>

class TMainForm;

class TGroupForm : public QDialog {
    Q_OBJECT
public:
    explicit TGroupForm(TMainForm* mainForm);

private:
    TMainForm* FMainForm;
};
