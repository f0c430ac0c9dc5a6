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

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_browserButton = nullptr; // the desktop's settings
    QRadioButton* m_directButton = nullptr;  // no proxy
    QRadioButton* m_givenButton = nullptr;   // the address and port below
    QComboBox* m_addressBox = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    void showStoredChoice();
    void enableAddress(bool enabled);
    void writeChoice();

    RegistryStore& m_registry;
    Dialogs& m_dialogs;
    bool m_shown = false;
};
