/*
 * Lets the user type or pick a stream address, hands it to the play callback and keeps the
 * history. The combo box holds the list while the dialog is open: it is filled from the settings
 * file at construction, reordered on OK and written back in done. Enter in the combo box takes the
 * same path as the OK button.
 */
#include "userUrlFormU.h"

#include "EnterKey.h"
#include "ProfileFile.h"
#include "UrlHistory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TUserUrlForm::TUserUrlForm(QWidget* owner, ProfileFile ini, std::function<void(const QString&)> play)
    : QDialog(owner), FIni(std::move(ini)), FPlay(std::move(play))
{
    setWindowTitle(QStringLiteral("指定电台位置"));
    if (owner)
        setFont(owner->font());
    setFixedSize(353, 108);
    Label1 = new QLabel(QStringLiteral("例子：http://www.ondalo.cn/live/ondalo.ram"), this);
    Label1->move(16, 12);
    UserUrlCmb = new QComboBox(this);
    UserUrlCmb->setEditable(true);
    // The combo box must not add typed text by itself; okBtnClick decides the order and handles
    // duplicates.
    UserUrlCmb->setInsertPolicy(QComboBox::NoInsert);
    UserUrlCmb->setGeometry(16, 32, 321, 22);
    // Keys reach the combo box first, and its edit when sent there directly.
    UserUrlCmb->installEventFilter(this);
    UserUrlCmb->lineEdit()->installEventFilter(this);
    okBtn = new QPushButton(QStringLiteral("确定"), this);
    okBtn->setGeometry(96, 70, 75, 25);
    okBtn->setAutoDefault(false);
    cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setGeometry(182, 70, 75, 25);
    cancelBtn->setAutoDefault(false);
    connect(okBtn, &QPushButton::clicked, this, &TUserUrlForm::okBtnClick);
    connect(cancelBtn, &QPushButton::clicked, this, &TUserUrlForm::cancelBtnClick);
    LoadUrlHistory();
}

TUserUrlForm::~TUserUrlForm() = default;

void TUserUrlForm::done(int result)
{
    // The history is written whenever the dialog goes, after OK and Cancel
    // alike; a refused write still lets it close, then reports.
    std::exception_ptr failure;
    // accept and reject both end in done, so this one place covers every result. The exception is
    // held until QDialog::done has closed the dialog.
    try {
        SaveUrlHistory();
    } catch (...) {
        failure = std::current_exception();
    }
    QDialog::done(result);
    if (failure)
        std::rethrow_exception(failure);
}

void TUserUrlForm::LoadUrlHistory()
{
    const QStringList items = UrlHistory::Load(FIni);
    if (!FIni.Exists())
        return;
    UserUrlCmb->clear();
    UserUrlCmb->addItems(items);
    // Index -1 selects nothing when the history is empty.
    UserUrlCmb->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void TUserUrlForm::SaveUrlHistory()
{
    QStringList items;
    for (int i = 0; i < UserUrlCmb->count(); ++i)
        items << UserUrlCmb->itemText(i);
    UrlHistory::Save(FIni, items);
}

void TUserUrlForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (UserUrlCmb->count() > 0)
        UserUrlCmb->setCurrentIndex(0);
    okBtn->setEnabled(true);
    UserUrlCmb->setFocus();
}

bool TUserUrlForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == UserUrlCmb || watched == UserUrlCmb->lineEdit()) && IsEnterPress(event)) {
        okBtnClick();
        // Consumes the key press, so that it is not handled a second time by the combo box or the
        // dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TUserUrlForm::okBtnClick()
{
    const QString url = UserUrlCmb->currentText();
    // With no text the dialog stays open and nothing is played.
    if (url.isEmpty())
        return;
    // Blocks a second click while the address is being played; showEvent enables the button again.
    okBtn->setEnabled(false);
    QStringList items;
    for (int i = 0; i < UserUrlCmb->count(); ++i)
        items << UserUrlCmb->itemText(i);
    UrlHistory::Add(items, url);
    UserUrlCmb->clear();
    UserUrlCmb->addItems(items);
    // Refilling the list changes the edit text, and a known address keeps its older spelling
    // there, so the text as typed is put back.
    UserUrlCmb->setEditText(url);
    FPlay(url);
    // Comes after the list is rebuilt, because accept leads to done, which saves what the combo
    // box holds.
    accept();
}

void TUserUrlForm::cancelBtnClick()
{
    reject();
}
