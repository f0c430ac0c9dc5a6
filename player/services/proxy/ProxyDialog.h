#pragma once
// The proxy settings dialog: shows the choice that the first player component
// has stored and, on OK, writes it for both components.

#include <QDialog>

class Dialogs;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RegistryStore;

class ProxyDialog : public QDialog {
    Q_OBJECT
public:
    ProxyDialog(RegistryStore& registry, Dialogs& dialogs, QWidget* parent = nullptr);

    // Controls, for tests.
    QRadioButton* browserButton = nullptr; // the desktop's settings
    QRadioButton* directButton = nullptr;  // no proxy
    QRadioButton* givenButton = nullptr;   // the address and port below
    QComboBox* addressBox = nullptr;
    QLineEdit* portEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStoredChoice();
    void enableAddress(bool enabled);
    void writeChoice();

    RegistryStore& m_registry;
    Dialogs& m_dialogs;
    bool m_shown = false;
};
