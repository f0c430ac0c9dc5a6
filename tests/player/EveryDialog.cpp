/*
 * Gathers the dialogs over a started player and runs a check on them. The constructor opens the
 * directory window through the main window, builds the other dialogs itself and lists them beside
 * the two that the player owns. That list holds plain pointers, so the player must outlive the
 * object.
 */
#include "tests/player/EveryDialog.h"

#include "common/ProfileFile.h"
#include "platform/ApplicationFolders.h"
#include "platform/http/HttpGetOnce.h"
#include "player/playback/OpenUrlDialog.h"
#include "player/services/about/AboutDialog.h"
#include "player/services/feedback/ProblemReportDialog.h"
#include "player/services/feedback/StationRecommendationDialog.h"
#include "player/services/proxy/ProxyDialog.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/WaitFor.h"
#include "updater/UpdaterWindow.h"

#include <QAction>
#include <QPushButton>

#include <stdexcept>

EveryDialog::EveryDialog(PlayerFixture& player) : m_registry(player.appPath("registry.reg"))
{
    MainWindow& window = *player.mainWindow;
    window.findChild<QAction*>(QStringLiteral("findStationsAction"))->trigger();
    auto* directory = window.findChild<QWidget*>(QStringLiteral("directoryWindow"));
    if (!directory)
        throw std::runtime_error("no directory window");
    const QString homeUrl = QStringLiteral("http://radio.example.cn");
    // m_registry and m_shell are declared before m_owned, so they are destroyed after the dialogs
    // that are given them here.
    m_owned.push_back(std::make_unique<ProxyDialog>(m_registry, player.dialogs, &window));
    m_owned.push_back(std::make_unique<AboutDialog>(MakerDetails::ofThisBuild(), m_shell, &window));
    m_owned.push_back(std::make_unique<OpenUrlDialog>(&window, ProfileFile(player.appPath("Ondalo.ini")), [](const QString&) {}));
    m_owned.push_back(std::make_unique<ProblemReportDialog>(player.dialogs, homeUrl, &getOnce, &window));
    m_owned.push_back(std::make_unique<StationRecommendationDialog>(player.dialogs, homeUrl, &getOnce, &window));
    const ApplicationFolders folders{player.appFolder.path(), player.appFolder.path()};
    // The import mode comes last because m_owned.back() below must be the import window.
    for (const QStringList& mode : {QStringList(), QStringList{QStringLiteral("online")}, QStringList{QStringLiteral("import")}})
        m_owned.push_back(std::make_unique<UpdaterWindow>(folders, mode, player.dialogs));
    // The import window after a failure: its cause, a long path, shows
    // under the status.
    auto* import = static_cast<UpdaterWindow*>(m_owned.back().get());
    // The answer is queued before the click that asks for a file. Nothing here creates the file it
    // names.
    player.dialogs.answerFile(QString::fromStdString(
        (player.appFolder.path() / "一个名字很长的文件夹 a folder with a long name" / "stations exported from another computer.txt")
            .string()));
    import->findChild<QPushButton*>(QStringLiteral("startButton"))->click();
    if (!waitFor([import] { return !import->jobRunning(); }))
        throw std::runtime_error("the import did not end");
    m_windows = {player.stationEditor.get(), player.groupDialog.get(), directory};
    for (const auto& owned : m_owned)
        m_windows.push_back(owned.get());
}

EveryDialog::~EveryDialog() = default;

QStringList faultsInEveryDialog(InterfaceLanguage::Choice language, const std::function<QStringList(QWidget&)>& check)
{
    // The language is set before the player starts, so that the windows are built in it.
    InterfaceLanguage chosen(language);
    PlayerFixture player;
    player.start();
    // Declared after the player and so destroyed first, while the main window given to the dialogs
    // still exists.
    const EveryDialog dialogs(player);
    QStringList faults;
    for (QWidget* dialog : dialogs.windows())
        faults += check(*dialog);
    return faults;
}
