#pragma once
// Asks for the name of a new group and inserts it into the station tree.
// The dialog lives for the whole run, so it shows the last name typed.

#include <QDialog>

class QLineEdit;
class QPushButton;
class IDialogs;
class NodeSelection;
class StationCatalogue;

class TGroupForm : public QDialog {
    Q_OBJECT
public:
    TGroupForm(StationCatalogue& catalogue, NodeSelection& selection, IDialogs& dialogs, QWidget* parent);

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
    StationCatalogue& FCatalogue;
    NodeSelection& FSelection;
    IDialogs& FDialogs;
};
