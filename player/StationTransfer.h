#pragma once
// The File menu's 导出电台… and 导入电台…: the file asked for, the catalogue
// written to it or merged from it, and the outcome told in a box.

#include <QCoreApplication>

class Dialogs;
class QWidget;
class StationCatalogue;
class StationTreeView;
class TrayIcon;

class StationTransfer {
    // The window's texts, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // Boxes and file dialogs go over parent through dialogs; the tray's
    // clicks are held while they show.
    StationTransfer(StationCatalogue& catalogue, Dialogs& dialogs, QWidget* parent, StationTreeView& tree, TrayIcon& tray);

    void exportStations();
    // treeFileUnsafe: the tree file could not be read and must not be
    // written over, so nothing is imported.
    void importStations(bool treeFileUnsafe);

private:
    StationCatalogue& m_catalogue;
    Dialogs& m_dialogs;
    QWidget* const m_parent;
    StationTreeView& m_tree;
    TrayIcon& m_tray;
};
