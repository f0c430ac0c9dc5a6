// The station tree's commands: lookup, station menu, programme guide,
// editing dialogs, delete, expand and collapse, drag and drop.

#include "mainFormU.h"

#include "Dialogs.h"
#include "Gb18030Codec.h"
#include "RadioInfoU.h"
#include "Shell.h"
#include "StationTreeView.h"
#include "TrayIcon.h"
#include "editFormU.h"
#include "groupFormU.h"

#include <QMenu>

namespace {

const char* const RecordFileName = "dtlb.dat";

// Menus take "&" for an access key; a station's name shows as it is.
QString MenuCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void TMainForm::AttachDialogs(TEditForm* editForm, TGroupForm* groupForm)
{
    FEditForm = editForm;
    FGroupForm = groupForm;
}

std::string TMainForm::LookupStation(const std::string& name)
{
    TRadioInfoStream records(FAppDir / RecordFileName, TRadioInfoStream::Mode::ReadOnly);
    TRadioInfo found;
    if (!records.FindByName(name, found))
        return std::string();
    CurrentRecord = found;
    return CurrentRecord.PlayUrl;
}

void TMainForm::BuildStationMenu()
{
    TrayTreeMenu->clear();
    QTreeWidgetItem* top = dtTree->FirstNode();
    if (!top)
        return;
    // Groups become submenus; an empty group is a plain item.
    const auto addChildren = [this](auto& self, QTreeWidgetItem* node, QMenu* menu) -> void {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            const QString caption = MenuCaption(child->text(0));
            if (child->childCount() > 0) {
                self(self, child, menu->addMenu(caption));
                continue;
            }
            QAction* item = menu->addAction(caption);
            if (StationTreeView::IsStation(child)) {
                const std::string name = StationTreeView::TextOf(child);
                connect(item, &QAction::triggered, this, [this, name] { PlayMenuStation(name); });
            }
        }
    };
    addChildren(addChildren, top, TrayTreeMenu);
}

void TMainForm::dtTreeChange()
{
    BuildStationMenu();
}

void TMainForm::dtTreeDragDrop()
{
    BuildStationMenu();
}

void TMainForm::N13Click()
{
    QTreeWidgetItem* node = dtTree->Selected();
    if (!StationTreeView::IsStation(node))
        return;
    const std::string name = StationTreeView::TextOf(node);
    std::string address;
    if (name == CurrentRecord.Name) {
        address = CurrentRecord.PlayBillUrl;
    } else {
        TRadioInfoStream records(FAppDir / RecordFileName, TRadioInfoStream::Mode::ReadOnly);
        TRadioInfo found;
        if (!records.FindByName(name, found))
            return;
        address = found.PlayBillUrl;
    }
    if (!address.empty())
        FServices.Shell->OpenWebPage(Gb18030Codec::ToUnicode(address));
}

void TMainForm::E2Click()
{
    Tray->SetEnabled(false);
    FEditForm->Execute(TEditForm::AddMode);
    Tray->SetEnabled(true);
}

void TMainForm::N6Click()
{
    if (!StationTreeView::IsStation(dtTree->Selected()))
        return;
    Tray->SetEnabled(false);
    FEditForm->Execute(TEditForm::ModifyMode);
    Tray->SetEnabled(true);
}

void TMainForm::E1Click()
{
    FGroupForm->Execute();
}

void TMainForm::N8Click()
{
    QTreeWidgetItem* node = dtTree->Selected();
    if (!node || node == dtTree->FirstNode())
        return;
    const QString question = QStringLiteral("真的要删除（") + node->text(0) + QStringLiteral("）吗？");
    if (FServices.Dialogs->MessageBox(this, question, QStringLiteral("提示"), MsgButtons::YesNo, MsgIcon::Question)
        != MsgResult::Yes)
        return;
    // The records of deleted stations stay in the record file.
    delete node;
    BuildStationMenu();
}

void TMainForm::MenuItem7Click()
{
    dtTree->expandAll();
}

void TMainForm::MenuItem8Click()
{
    dtTree->collapseAll();
}
