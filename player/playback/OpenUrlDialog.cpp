#include "OpenUrlDialog.h"

#include "EnterKey.h"
#include "ObjectNames.h"
#include "ProfileFile.h"
#include "UrlHistory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OpenUrlDialog::OpenUrlDialog(QWidget* owner, ProfileFile ini, std::function<void(const QString&)> play)
    : QDialog(owner), m_ini(std::move(ini)), m_play(std::move(play))
{
    setWindowTitle(tr("指定电台位置"));
    if (owner)
        setFont(owner->font());
    setFixedSize(353, 108);
    urlLabel = new QLabel(tr("例子：http://www.ondalo.cn/live/ondalo.ram"), this);
    urlLabel->move(16, 12);
    urlCombo = new QComboBox(this);
    urlCombo->setEditable(true);
    urlCombo->setInsertPolicy(QComboBox::NoInsert);
    urlCombo->setGeometry(16, 32, 321, 22);
    // Keys reach the combo box first, and its edit when sent there directly.
    urlCombo->installEventFilter(this);
    urlCombo->lineEdit()->installEventFilter(this);
    okButton = new QPushButton(tr("确定"), this);
    okButton->setGeometry(96, 70, 75, 25);
    okButton->setAutoDefault(false);
    cancelButton = new QPushButton(tr("取消"), this);
    cancelButton->setGeometry(182, 70, 75, 25);
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &OpenUrlDialog::acceptUrl);
    connect(cancelButton, &QPushButton::clicked, this, &OpenUrlDialog::cancel);
    nameObjects({{this, "openUrlDialog"},
                 {urlLabel, "urlLabel"},
                 {urlCombo, "urlCombo"},
                 {okButton, "okButton"},
                 {cancelButton, "cancelButton"}});
    loadUrlHistory();
}

OpenUrlDialog::~OpenUrlDialog() = default;

void OpenUrlDialog::done(int result)
{
    // The history is written whenever the dialog goes, after OK and Cancel
    // alike; a refused write still lets it close, then reports.
    std::exception_ptr failure;
    try {
        saveUrlHistory();
    } catch (...) {
        failure = std::current_exception();
    }
    QDialog::done(result);
    if (failure)
        std::rethrow_exception(failure);
}

void OpenUrlDialog::loadUrlHistory()
{
    const QStringList items = UrlHistory::load(m_ini);
    if (!m_ini.exists())
        return;
    urlCombo->clear();
    urlCombo->addItems(items);
    urlCombo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void OpenUrlDialog::saveUrlHistory()
{
    QStringList items;
    for (int i = 0; i < urlCombo->count(); ++i)
        items << urlCombo->itemText(i);
    UrlHistory::save(m_ini, items);
}

void OpenUrlDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (urlCombo->count() > 0)
        urlCombo->setCurrentIndex(0);
    okButton->setEnabled(true);
    urlCombo->setFocus();
}

bool OpenUrlDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == urlCombo || watched == urlCombo->lineEdit()) && isEnterPress(event)) {
        acceptUrl();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenUrlDialog::acceptUrl()
{
    const QString url = urlCombo->currentText();
    if (url.isEmpty())
        return;
    okButton->setEnabled(false);
    QStringList items;
    for (int i = 0; i < urlCombo->count(); ++i)
        items << urlCombo->itemText(i);
    UrlHistory::add(items, url);
    urlCombo->clear();
    urlCombo->addItems(items);
    urlCombo->setEditText(url);
    m_play(url);
    accept();
}

void OpenUrlDialog::cancel()
{
    reject();
}
