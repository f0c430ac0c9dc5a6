// The station tree's commands: lookup, station menu, programme guide,
// editing dialogs, delete, expand and collapse, drag and drop.

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"

#include "common/StationRecordFile.h"
#include "platform/Dialogs.h"
#include "platform/Gb18030Codec.h"
#include "platform/Shell.h"
#include "player/GroupNameDialog.h"
#include "player/playback/NowPlaying.h"
#include "player/StationEditorDialog.h"
#include "player/StationTreeModel.h"
#include "player/StationTreeView.h"
#include "player/TrayMouseBlock.h"

#include <QMenu>


// Carries out the station tree's commands, with the tree view itself serving as the window's
// NodeSelection. The programme guide, editing and deleting start from the selected node and
// quietly do nothing when it is missing or unsuitable, while adding goes straight to its dialog.
// The dialogs are not owned here: attachDialogs() has to run before a command that opens one,
// since their pointers start as null and are used without a test.
NodeSelection& MainWindow::selection()
{
    return *m_ui->stationTree;
}

void MainWindow::attachDialogs(StationEditorDialog* stationEditor, GroupNameDialog* groupDialog)
{
    m_stationEditor = stationEditor;
    m_groupDialog = groupDialog;
}

void MainWindow::openProgrammeGuide()
{
    const CatalogueNode* node = m_ui->stationTree->selectedNode();
    // Groups have no record to look up, so a group or an empty selection ends the command.
    if (!node || !node->isStation())
        return;
    const std::string& name = node->text();
    // The station met last needs no reading of the record file.
    const StationRecord& current = m_nowPlaying->station();
    std::string address;
    if (name == current.name) {
        address = current.playBillUrl;
    } else {
        const std::optional<StationRecord> found = m_catalogue->findRecord(name);
        if (!found)
            return;
        address = found->playBillUrl;
    }
    // A station without a guide address opens no page. The address is kept in GB18030 and
    // converted for the shell.
    if (!address.empty())
        m_services.shell->openWebPage(Gb18030Codec::toUnicode(address));
}

void MainWindow::addStation()
{
    const TrayMouseBlock block(*m_ui->tray);
    m_stationEditor->execute(StationEditorDialog::Mode::Add);
}

void MainWindow::editSelectedStation()
{
    const CatalogueNode* node = m_ui->stationTree->selectedNode();
    if (!node || !node->isStation())
        return;
    // Held until execute() returns, so the block covers the whole time the dialog is open.
    const TrayMouseBlock block(*m_ui->tray);
    m_stationEditor->execute(StationEditorDialog::Mode::Modify);
}

void MainWindow::addGroup()
{
    m_groupDialog->execute();
}

void MainWindow::deleteSelectedNode()
{
    CatalogueNode* node = m_ui->stationTree->selectedNode();
    // The first node of the catalogue cannot be deleted, so it does not even bring up the
    // question.
    if (!node || node == m_catalogue->firstNode())
        return;
    const QString question
        = tr("真的要删除（%1）吗？").arg(Gb18030Codec::toUnicode(node->text()));
    // Any answer other than Yes leaves the tree as it is.
    if (m_services.dialogs->messageBox(this, question, tr("提示"), MessageButtons::YesNo, MessageIcon::Question)
        != MessageResult::Yes)
        return;
    // The records of deleted stations stay in the record file.
    m_catalogue->remove(node);
}

void MainWindow::expandAll()
{
    m_ui->stationTree->expandAll();
}

void MainWindow::collapseAll()
{
    m_ui->stationTree->collapseAll();
}
