#pragma once
// Asks for the name of a new group and inserts it into the station tree.
// The dialog lives for the whole run, so it shows the last name typed.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TMainForm;

class TGroupForm : public QDialog {
    Q_OBJECT
public:
    explicit TGroupForm(TMainForm* mainForm);

    void Execute();
    void OkBtnClick();
    void CancelBtnClick();

    QLineEdit* GroupEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm* FMainForm;
};
