// The catalogue to and from playlist files (StationTransfer).

#include "player/MainWindow.h"

#include "player/MainWindowWidgets.h"
#include "player/StationTransfer.h"

void MainWindow::exportStations()
{
    // The temporary lives until the end of this statement, so its references to the catalogue and
    // controls need to hold just for the one call.
    StationTransfer(*m_catalogue, *m_services.dialogs, this, *m_ui->stationTree, *m_ui->tray).exportStations();
}

void MainWindow::importStations()
{
    // Importing also takes m_treeFileUnsafe, which exporting does without.
    StationTransfer(*m_catalogue, *m_services.dialogs, this, *m_ui->stationTree, *m_ui->tray).importStations(m_treeFileUnsafe);
}
