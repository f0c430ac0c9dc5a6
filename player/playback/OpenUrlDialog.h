#pragma once
// "指定电台位置": the user types or picks a stream address that is not in
// the catalogue; OK plays it. The dialog exists only while it is shown and
// writes its history whenever it is destroyed.

#include "common/ProfileFile.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class OpenUrlDialog : public QDialog {
    Q_OBJECT
public:
    // play receives the address exactly as typed.
    OpenUrlDialog(QWidget* owner, ProfileFile ini, std::function<void(const QString&)> play);
    ~OpenUrlDialog() override;

    void acceptUrl();
    void cancel();


protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // saveUrlHistory
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_urlLabel = nullptr;
    QComboBox* m_urlCombo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    void loadUrlHistory();
    void saveUrlHistory();

    ProfileFile m_ini;
    std::function<void(const QString&)> m_play;
};
