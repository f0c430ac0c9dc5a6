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

    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StationCatalogue& m_catalogue;
    NodeSelection& m_selection;
    Dialogs& m_dialogs;
};
