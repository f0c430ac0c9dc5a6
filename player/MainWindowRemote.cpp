// What later starts of the player and the end of a session ask of the main
// window: the open-URL dialog's road, and the end of the program.

#include "player/MainWindow.h"

#include "player/playback/NowPlaying.h"
#include "player/playback/UrlHistory.h"

#include <QApplication>
#include <QTimer>

namespace {
// How often a request waits for the user to close a dialog.
constexpr int DialogCheckMs = 250;
} // namespace

void MainWindow::endProgram()
{
    const bool saved = endSession();
    QCoreApplication::exit(saved ? 0 : 1);
}

void MainWindow::openFromCommandLine(const QStringList& items, const QString& activationToken)
{
    if (m_closed)
        return;
    showMainWindow(activationToken);
    // The dialog in front stays in front of the window it belongs to.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
    playCommandLineItems(items);
}

void MainWindow::playCommandLineItems(const QStringList& items)
{
    if (m_closed || items.isEmpty())
        return;
    // A dialog may hold what the request would change (the open-URL dialog
    // writes its own history when it closes), so it is finished first.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(DialogCheckMs, this, [this, items] { playCommandLineItems(items); });
        return;
    }
    try {
        ProfileFile ini(m_iniPath);
        QStringList history = UrlHistory::load(ini);
        for (const QString& item : items)
            UrlHistory::add(history, item);
        UrlHistory::save(ini, history);
    } catch (const std::exception& error) {
        showError(error); // the address plays all the same, as it does from the dialog
    }
    m_nowPlaying->playAddress(items.last());
}
