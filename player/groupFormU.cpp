/*
 * Takes a group name from one text field and adds the group to the station tree, relative to the
 * selected node. The button and Enter in the field both lead to OkBtnClick, which closes the
 * dialog only when a name was given.
 */
#include "groupFormU.h"

#include "Dialogs.h"
#include "EnterKey.h"
#include "Gb18030Codec.h"
#include "NodeSelection.h"
#include "StationText.h"
#include "StationCatalogue.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TGroupForm::TGroupForm(StationCatalogue& catalogue, NodeSelection& selection, IDialogs& dialogs, QWidget* parent)
    : QDialog(parent), FCatalogue(catalogue), FSelection(selection), FDialogs(dialogs)
{
    setWindowTitle(QStringLiteral("添加组名"));
    if (parent)
        setFont(parent->font());
    setFixedSize(249, 103);
    auto* label = new QLabel(QStringLiteral("输入组名"), this);
    label->move(12, 12);
    GroupEdit = new QLineEdit(this);
    GroupEdit->setGeometry(12, 30, 224, 21);
    GroupEdit->installEventFilter(this);
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setGeometry(12, 66, 75, 25);
    // Without this the dialog would make a push button its default and press it on Enter.
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setGeometry(161, 66, 75, 25);
    CancelBtn->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, &TGroupForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGroupForm::CancelBtnClick);
    setTabOrder(GroupEdit, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
}

void TGroupForm::Execute()
{
    exec();
}

void TGroupForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The same dialog is shown repeatedly, and the focus would otherwise stay on the button
    // pressed last time.
    GroupEdit->setFocus();
}

bool TGroupForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GroupEdit && IsEnterPress(event)) {
        OkBtnClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGroupForm::OkBtnClick()
{
    const std::string name = Gb18030Codec::FromUnicode(GroupEdit->text()); // blanks kept
    // Trimming serves the test only: two blanks are refused and the dialog stays open, while a
    // name with a leading blank is added with it.
    if (TrimBlanks(name).empty()) {
        FDialogs.MessageBox(this, QStringLiteral("组名不能为空"), QApplication::applicationDisplayName(), MsgButtons::Ok,
                            MsgIcon::None);
        return;
    }
    FSelection.selectNode(FCatalogue.addGroup(name, FSelection.selectedNode()));
    accept();
}

void TGroupForm::CancelBtnClick()
{
    reject();
}
