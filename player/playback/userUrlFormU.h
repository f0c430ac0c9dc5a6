#pragma once
// "指定电台位置": the user types or picks a stream address that is not in
// the catalogue; OK plays it. The dialog exists only while it is shown and
// writes its history whenever it is destroyed.

#include "ProfileFile.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class TUserUrlForm : public QDialog {
    Q_OBJECT
public:
    // play receives the address exactly as typed.
    TUserUrlForm(QWidget* owner, ProfileFile ini, std::function<void(const QString&)> play);
    ~TUserUrlForm() override;

    void okBtnClick();
    void cancelBtnClick();

    QLabel* Label1 = nullptr;
    QComboBox* UserUrlCmb = nullptr;
    QPushButton* okBtn = nullptr;
    QPushButton* cancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // SaveUrlHistory
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadUrlHistory();
    void SaveUrlHistory();

    ProfileFile FIni;
    std::function<void(const QString&)> FPlay;
};
