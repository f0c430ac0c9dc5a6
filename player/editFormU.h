#pragma once
// The station editor: adds a station to the catalogue or changes one.

#include <QDialog>

class TMainForm;

class TEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditForm(TMainForm* mainForm);

private:
    TMainForm* FMainForm;
};
