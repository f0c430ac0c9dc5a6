// The station tree's commands: lookup, station menu, programme guide,
// editing dialogs, delete, expand and collapse, drag and drop.

#include "mainFormU.h"

#include "Dialogs.h"
#include "Gb18030Codec.h"
#include "RadioInfoU.h"
#include "Shell.h"
#include "StationTreeModel.h"
#include "StationTreeView.h"
#include "TrayIcon.h"
#include "editFormU.h"
#include "groupFormU.h"

#include <QMenu>

namespace {

// Menus take "&" for an access key; a station's name shows as it is.
QString MenuCaption(const QString& text)
{
    // A station called R&B becomes R&&B, which the menu shows as R&B; unchanged it would lose the
    // sign and underline the B.
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The tree view itself keeps the selection, so this can be called only after CreateControls has
// made it.
NodeSelection& TMainForm::Selection()
{
    return *dtTree;
}

// Must run before the editing commands below, which use both pointers without a check.
void TMainForm::AttachDialogs(TEditForm* editForm, TGroupForm* groupForm)
{
    FEditForm = editForm;
    FGroupForm = groupForm;
}

std::string TMainForm::LookupStation(const std::string& name)
{
    const std::optional<TRadioInfo> found = FCatalogue->findRecord(name);
    if (!found)
        return std::string();
    // Remembered for N13Click, which can then skip the search. An unknown name returns an empty
    // address and leaves the earlier record in place.
    CurrentRecord = *found;
    return CurrentRecord.PlayUrl;
}

void TMainForm::FillStationMenu(QMenu* menu, const CatalogueNode* node)
{
    // Built anew at every opening: the catalogue may have changed meanwhile.
    for (QAction* old : menu->actions()) {
        // QMenu::clear does not delete submenus, so without this each opening would leave the old
        // ones behind. Deletion is deferred because one of them may still be handling an event.
        if (QMenu* submenu = old->menu())
            submenu->deleteLater();
    }
    menu->clear();
    if (!node)
        return;
    // Groups become submenus; an empty group is a plain item.
    for (int row = 0; row < node->childCount(); ++row) {
        const CatalogueNode* child = node->child(row);
        const QString caption = MenuCaption(Gb18030Codec::ToUnicode(child->text()));
        if (child->childCount() > 0) {
            QMenu* submenu = menu->addMenu(caption);
            // Each level is filled only when it opens, so a large tree costs nothing until then.
            // The captured node has to stay in the catalogue for as long as this submenu can open.
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu, child] { FillStationMenu(submenu, child); });
            continue;
        }
        QAction* item = menu->addAction(caption);
        if (child->isStation()) {
            // The action holds a copy of the name, so choosing it does not depend on the node.
            const std::string name = child->text();
            connect(item, &QAction::triggered, this, [this, name] { PlayMenuStation(name); });
        }
    }
}

void TMainForm::N13Click()
{
    const CatalogueNode* node = dtTree->selectedNode();
    if (!node || !node->isStation())
        return;
    const std::string& name = node->text();
    std::string address;
    // The record of the last successful lookup is at hand, so the file is searched only for other
    // stations.
    if (name == CurrentRecord.Name) {
        address = CurrentRecord.PlayBillUrl;
    } else {
        const std::optional<TRadioInfo> found = FCatalogue->findRecord(name);
        if (!found)
            return;
        address = found->PlayBillUrl;
    }
    if (!address.empty())
        FServices.Shell->OpenWebPage(Gb18030Codec::ToUnicode(address));
}

void TMainForm::E2Click()
{
    // The modal editor blocks the main window but not the tray, which is therefore switched off
    // until Execute returns.
    Tray->SetEnabled(false);
    FEditForm->Execute(TEditForm::AddMode);
    Tray->SetEnabled(true);
}

void TMainForm::N6Click()
{
    const CatalogueNode* node = dtTree->selectedNode();
    if (!node || !node->isStation())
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
    CatalogueNode* node = dtTree->selectedNode();
    // The first node is the root whose children fill the station menu, so it cannot be deleted.
    if (!node || node == FCatalogue->firstNode())
        return;
    const QString question
        = QStringLiteral("真的要删除（") + Gb18030Codec::ToUnicode(node->text()) + QStringLiteral("）吗？");
    if (FServices.Dialogs->MessageBox(this, question, QStringLiteral("提示"), MsgButtons::YesNo, MsgIcon::Question)
        != MsgResult::Yes)
        return;
    // The records of deleted stations stay in the record file.
    FCatalogue->remove(node);
}

void TMainForm::MenuItem7Click()
{
    dtTree->expandAll();
}

void TMainForm::MenuItem8Click()
{
    dtTree->collapseAll();
}
