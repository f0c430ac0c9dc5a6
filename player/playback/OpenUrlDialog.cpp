/*
 * Asks for a stream address and hands it to the play callback. The combo box holds the working
 * copy of the history: the constructor fills it from the profile file, accepting an address
 * rebuilds it through UrlHistory, and closing writes it back. Enter in the field and the OK button
 * both lead to acceptUrl. OK and Cancel both end in done(), which does the saving.
 */
#include "player/playback/OpenUrlDialog.h"

#include "common/ProfileFile.h"
#include "platform/DesignSize.h"
#include "platform/EnterKey.h"
#include "platform/NamedComboBoxAccessible.h"
#include "platform/ObjectNames.h"
#include "player/playback/UrlHistory.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OpenUrlDialog::OpenUrlDialog(QWidget* owner, ProfileFile ini, std::function<void(const QString&)> play)
    : QDialog(owner), m_ini(std::move(ini)), m_play(std::move(play))
{
    setWindowTitle(tr("指定电台位置"));
    // A dialog is a window of its own, and Qt does not pass a parent's font on to windows by
    // default.
    if (owner)
        setFont(owner->font());
    m_urlLabel = new QLabel(tr("例子(&E)：http://www.ondalo.cn/live/ondalo.ram"), this);
    m_urlCombo = new NamedComboBox(this);
    m_urlCombo->setEditable(true);
    // The example leads to the field; a screen reader hears the field's
    // name, then the example.
    m_urlLabel->setBuddy(m_urlCombo);
    m_urlCombo->setAccessibleName(tr("电台位置"));
    m_urlCombo->lineEdit()->setAccessibleName(m_urlCombo->accessibleName()); // where the focus goes
    // The text is a copy, so the label keeps its "&" shortcut marker while the description reads
    // "(E)" instead of "(&E)".
    m_urlCombo->setAccessibleDescription(m_urlLabel->text().remove(QLatin1Char('&')));
    // Qt would otherwise add typed text to the list itself on Enter; only acceptUrl may add,
    // through UrlHistory.
    m_urlCombo->setInsertPolicy(QComboBox::NoInsert);
    // Keys reach the combo box first, and its edit when sent there directly.
    m_urlCombo->installEventFilter(this);
    m_urlCombo->lineEdit()->installEventFilter(this);
    m_okButton = new QPushButton(tr("确定"), this);
    // Without auto-default, neither button takes over Enter as the dialog's default button; the
    // event filter handles it in the field.
    m_okButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(tr("取消"), this);
    m_cancelButton->setAutoDefault(false);

    // The example above the address; the two buttons side by side in the middle.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(11);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    QVBoxLayout* column = designColumn(*this, QMargins(16, 12, 16, 13));
    column->addWidget(m_urlLabel);
    column->addSpacing(4);
    column->addWidget(m_urlCombo);
    column->addStretch();
    column->addLayout(buttons);
    for (QPushButton* button : {m_okButton, m_cancelButton})
        keepDesignWidth(*button, 75);
    fixDesignSize(*this, QSize(353, 108));
    connect(m_okButton, &QPushButton::clicked, this, &OpenUrlDialog::acceptUrl);
    connect(m_cancelButton, &QPushButton::clicked, this, &OpenUrlDialog::cancel);
    nameObjects({{this, "openUrlDialog"},
                 {m_urlLabel, "urlLabel"},
                 {m_urlCombo, "urlCombo"},
                 {m_okButton, "okButton"},
                 {m_cancelButton, "cancelButton"}});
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
    m_urlCombo->clear();
    m_urlCombo->addItems(items);
    // -1 selects nothing when the history is empty; otherwise the first entry shows.
    m_urlCombo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// Saves list entries only: text typed but not accepted is not among them, so Cancel does not store
// it.
void OpenUrlDialog::saveUrlHistory()
{
    QStringList items;
    for (int i = 0; i < m_urlCombo->count(); ++i)
        items << m_urlCombo->itemText(i);
    UrlHistory::save(m_ini, items);
}

void OpenUrlDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_urlCombo->count() > 0)
        m_urlCombo->setCurrentIndex(0);
    // Undoes the disabling in acceptUrl when the dialog is shown again.
    m_okButton->setEnabled(true);
    m_urlCombo->setFocus();
}

bool OpenUrlDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_urlCombo || watched == m_urlCombo->lineEdit()) && isEnterPress(event)) {
        acceptUrl();
        // Consumed here, so the same key press is not handled a second time by the combo box or
        // the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenUrlDialog::acceptUrl()
{
    // Copied first, because clearing the combo box below also empties its edit field.
    const QString url = m_urlCombo->currentText();
    // With no address nothing plays, and the dialog stays open with its history unchanged.
    if (url.isEmpty())
        return;
    m_okButton->setEnabled(false);
    QStringList items;
    for (int i = 0; i < m_urlCombo->count(); ++i)
        items << m_urlCombo->itemText(i);
    UrlHistory::add(items, url);
    m_urlCombo->clear();
    m_urlCombo->addItems(items);
    // Adding items to an emptied combo box selects the first one, so the accepted address is put
    // back explicitly.
    m_urlCombo->setEditText(url);
    m_play(url);
    accept();
}

void OpenUrlDialog::cancel()
{
    reject();
}
