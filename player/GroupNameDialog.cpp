/*
 * Builds a small modal box with a name edit, OK and Cancel, and turns the typed text into a new
 * group of the catalogue. The OK button and Enter in the edit both lead to acceptName(), which
 * refuses a blank name and keeps the box open, or adds the group, selects it and closes. The
 * widgets live as long as the dialog, and nothing here clears the edit between two calls of
 * execute().
 */
#include "player/GroupNameDialog.h"

#include "common/NodeSelection.h"
#include "common/StationCatalogue.h"
#include "common/StationText.h"
#include "platform/DesignSize.h"
#include "platform/Dialogs.h"
#include "platform/EnterKey.h"
#include "platform/Gb18030Codec.h"
#include "platform/ObjectNames.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GroupNameDialog::GroupNameDialog(StationCatalogue& catalogue, NodeSelection& selection, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_selection(selection), m_dialogs(dialogs)
{
    setWindowTitle(tr("添加组名"));
    // A dialog is a window of its own, and Qt does not pass a parent's font on to it by itself.
    if (parent)
        setFont(parent->font());
    auto* label = new QLabel(tr("输入组名(&G)"), this);
    m_nameEdit = new QLineEdit(this);
    label->setBuddy(m_nameEdit);
    // Lets eventFilter() see Enter before the edit does.
    m_nameEdit->installEventFilter(this);
    m_okButton = new QPushButton(tr("确定"), this);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // it.
    m_okButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(tr("取消"), this);
    m_cancelButton->setAutoDefault(false);

    // The name above its edit; OK at the left edge, Cancel at the right.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    QVBoxLayout* column = designColumn(*this, QMargins(12, 12, 13, 12));
    column->addWidget(label);
    column->addSpacing(4);
    column->addWidget(m_nameEdit);
    column->addStretch();
    column->addLayout(buttons);
    for (QPushButton* button : {m_okButton, m_cancelButton})
        keepDesignWidth(*button, 75);
    fixDesignSize(*this, QSize(249, 103));
    connect(m_okButton, &QPushButton::clicked, this, &GroupNameDialog::acceptName);
    connect(m_cancelButton, &QPushButton::clicked, this, &GroupNameDialog::cancel);
    setTabOrder(m_nameEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    nameObjects({{this, "groupNameDialog"}, {m_nameEdit, "nameEdit"}, {m_okButton, "okButton"}, {m_cancelButton, "cancelButton"}});
}

void GroupNameDialog::execute()
{
    exec();
}

void GroupNameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus may still be on the button that closed the box last time, so each showing puts it
    // back in the edit.
    m_nameEdit->setFocus();
}

bool GroupNameDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameEdit && isEnterPress(event)) {
        acceptName();
        // Handled here, so the key does not go on to the edit and from there to the dialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GroupNameDialog::acceptName()
{
    const std::string name = Gb18030Codec::fromUnicode(m_nameEdit->text()); // blanks kept
    // Trimming serves the test alone: a name with blanks around it is added with them, while one
    // made of blanks brings the box and leaves the dialog open.
    if (trimBlanks(name).empty()) {
        m_dialogs.messageBox(this, tr("组名不能为空"), QApplication::applicationDisplayName(), MessageButtons::Ok,
                            MessageIcon::None);
        return;
    }
    // The selected node is read first, as the place for addGroup() to work from; then the new
    // group takes over the selection.
    m_selection.selectNode(m_catalogue.addGroup(name, m_selection.selectedNode()));
    accept();
}

void GroupNameDialog::cancel()
{
    reject();
}
