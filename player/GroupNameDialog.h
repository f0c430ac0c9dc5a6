#pragma once
// Asks for the name of a new group and inserts it into the station tree.
// The dialog lives for the whole run, so it shows the last name typed.

#include <QDialog>

class QLineEdit;
class QPushButton;
class Dialogs;
class NodeSelection;
class StationCatalogue;

class GroupNameDialog : public QDialog {
    Q_OBJECT
public:
    GroupNameDialog(StationCatalogue& catalogue, NodeSelection& selection, Dialogs& dialogs, QWidget* parent);

    void execute();
    void acceptName();
    void cancel();


protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    StationCatalogue& m_catalogue;
    NodeSelection& m_selection;
    Dialogs& m_dialogs;
};
