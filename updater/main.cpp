// The updater: one window, whose job the first argument chooses.

#include "common/DataFiles.h"
#include "common/stationdata/CatalogueCommit.h"
#include "platform/ApplicationFolders.h"
#include "platform/CodeLoadingPaths.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBoxApplication.h"
#include "platform/ErrorTexts.h"
#include "platform/InstalledIcon.h"
#include "platform/InterfaceLanguage.h"
#include "platform/LogCategories.h"
#include "platform/QtDialogs.h"
#include "platform/StartFolders.h"
#include "platform/TerminationSignals.h"
#include "updater/UpdaterWindow.h"


int main(int argc, char* argv[])
{
    // No code from where an upgrade or the user's data can write: settled
    // before the application object, which loads the platform plugin.
    const CodeLoadingPaths codePaths = CodeLoadingPaths::forRunningProgram();
    codePaths.applyBeforeApplication();
    ErrorBoxApplication app(argc, argv);
    codePaths.applyAfterApplication();
    InterfaceLanguage language(InterfaceLanguage::fromEnvironment());
    // The application title: error boxes take it as their caption. Set as the
    // name, not the display name, which Qt would append to every window title.
    QApplication::setApplicationName(QCoreApplication::translate("UpdaterWindow", UpdaterTitle));
    // The desktop shows the updater's windows by its entry ondalo-update.desktop
    // (on Wayland this is the window's app id), with the program's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ondalo-update"));
    QApplication::setWindowIcon(InstalledIcon::windowIcon());
    // A job may still be running when the window closes; the program ends
    // when the window says it has finished.
    QApplication::setQuitOnLastWindowClosed(false);

    // A logout or a kill ends the job as an abort does, so that no file is
    // left half-written, and then the program, as the signal would have.
    // Taken over first: a signal that comes while the window is made waits
    // for the event loop instead of ending the program there and then.
    TerminationSignals termination;

    QtDialogs dialogs;
    app.setDialogs(&dialogs);
    const std::optional<ApplicationFolders> startingFolders = startFolders(dialogs);
    if (!startingFolders)
        return 1;
    const ApplicationFolders& folders = *startingFolders;
    try {
        seedDataFolder(folders, userDataFiles());
    } catch (const std::exception& error) {
        showErrorBox(dialogs, nullptr, translatedErrorText(QString::fromUtf8(error.what())));
    }
    // A change of the catalogue that a kill cut short is completed or undone
    // before a job reads the files; the player says so to the user at its start.
    if (const CatalogueRepair repair = finishCatalogueCommit(folders.dataFolder); repair != CatalogueRepair::None)
        qCInfo(updateLog, "a change of the catalogue cut short was %s",
               repair == CatalogueRepair::Completed ? "completed"
               : repair == CatalogueRepair::Undone  ? "undone"
                                                    : "left as found: it cannot be completed");
    UpdaterWindow updateForm(folders, QCoreApplication::arguments().mid(1), dialogs);
    QObject::connect(&updateForm, &UpdaterWindow::finished, &app, &QCoreApplication::quit);
    int exitStatus = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &updateForm,
                     [&updateForm, &exitStatus](int signalNumber) {
                         exitStatus = TerminationSignals::exitStatusFor(signalNumber);
                         updateForm.terminate();
                     });

    updateForm.show();
    app.exec();
    return exitStatus;
}
