// What kill-during-import.sh kills and what it checks with, through the
// player's own code: the import of 导入电台… (importPlaylist, which the
// window calls with the file's bytes) and the directory window's 添加 (its
// addSelected, against the directory that ONDALO_DIRECTORY_URL names).
//
//   stress_catalogue_change import FOLDER PLAYLIST
//   stress_catalogue_change directory FOLDER
//   stress_catalogue_change check FOLDER
//
// Each change first loads the catalogue as the player's start does. check
// looks at the files as a kill left them, then repairs them as the start
// does and looks again; it prints one line:
//   before=<whole|torn|mixed|pending> repair=<none|completed|undone|failed> torn=<0|1> mixed=<0|1>
// torn: a file that does not read (a tree text that fails, records not a
// whole number of records); mixed: a record that no station node names or a
// station node without its record.

#include "common/stationdata/CatalogueCommit.h"
#include "common/StationCatalogue.h"
#include "common/TreeText.h"
#include "player/directory/DirectoryResultModel.h"
#include "player/directory/DirectoryWindow.h"
#include "player/transfer/CatalogueImport.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "whole", "torn" or "mixed" for the two files as they are.
std::string lookAt(const fs::path& folder)
{
    const std::string records = bytesOf(folder / StationCatalogue::RecordFileName);
    TreeItems items;
    try {
        readTreeText(bytesOf(folder / StationCatalogue::TreeFileName), items);
    } catch (const std::exception&) {
        return "torn";
    }
    if (records.size() % RecordLayout::Size != 0)
        return "torn";
    std::set<std::string> recordNames;
    for (std::size_t at = 0; at < records.size(); at += RecordLayout::Size)
        recordNames.insert(unpackRecord(std::string_view(records).substr(at, RecordLayout::Size)).name);
    StationCatalogue catalogue;
    catalogue.load(items);
    std::set<std::string> stationNames;
    catalogue.forEachNode([&stationNames](CatalogueNode* node) {
        if (node->isStation())
            stationNames.insert(node->text());
    });
    return recordNames == stationNames ? "whole" : "mixed";
}

const char* repairText(CatalogueRepair repair)
{
    switch (repair) {
    case CatalogueRepair::None: return "none";
    case CatalogueRepair::Completed: return "completed";
    case CatalogueRepair::Undone: return "undone";
    case CatalogueRepair::Failed: return "failed";
    }
    return "?";
}

int check(const fs::path& folder)
{
    std::error_code error;
    const bool pending = fs::exists(catalogueJournalPath(folder), error)
                         || fs::exists(stagedCataloguePath(folder / StationCatalogue::RecordFileName), error)
                         || fs::exists(stagedCataloguePath(folder / StationCatalogue::TreeFileName), error);
    const std::string before = lookAt(folder);
    const CatalogueRepair repair = finishCatalogueCommit(folder);
    const std::string after = lookAt(folder);
    std::printf("before=%s repair=%s torn=%d mixed=%d\n", pending && before == "whole" ? "pending" : before.c_str(),
                repairText(repair), after == "torn" ? 1 : 0, after == "mixed" ? 1 : 0);
    return 0;
}

// The catalogue as the player's start loads it.
void loadAsTheStartDoes(StationCatalogue& catalogue)
{
    finishCatalogueCommit(catalogue.folder());
    std::error_code error;
    if (!fs::exists(catalogue.treeFile(), error)) {
        catalogue.resetToTopNode();
        return;
    }
    TreeItems items;
    loadTreeFile(catalogue.treeFile(), items);
    catalogue.load(items);
}

int importPlaylistFile(const fs::path& folder, const QString& playlist)
{
    StationCatalogue catalogue(folder);
    loadAsTheStartDoes(catalogue);
    QFile file(playlist);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = file.readAll();
    const CatalogueImport result
        = importPlaylist(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), catalogue);
    catalogue.load(result.tree);
    std::printf("added=%d existing=%d\n", result.added, result.existing);
    return 0;
}

int addFromDirectory(const fs::path& folder)
{
    StationCatalogue catalogue(folder);
    loadAsTheStartDoes(catalogue);
    DirectoryWindow::Host host;
    host.catalogue = &catalogue;
    DirectoryWindow window(std::move(host), MediaProxy::direct());
    int status = 3; // no results came
    QObject::connect(&window, &DirectoryWindow::resultsShown, &window, [&window, &catalogue, &status] {
        window.findChild<QTableView*>()->selectAll();
        const std::size_t before = catalogue.nodeCount();
        window.addSelected();
        std::printf("results=%d nodes added=%zu\n", window.results().rowCount(), catalogue.nodeCount() - before);
        status = 0;
        QApplication::quit();
    });
    window.show();
    window.searchNow();
    QTimer::singleShot(60000, qApp, &QApplication::quit);
    QApplication::exec();
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("check"))
        return check(QFile::encodeName(args[2]).toStdString());
    if (args.size() >= 4 && args[1] == QLatin1String("import"))
        return importPlaylistFile(QFile::encodeName(args[2]).toStdString(), args[3]);
    if (args.size() >= 3 && args[1] == QLatin1String("directory"))
        return addFromDirectory(QFile::encodeName(args[2]).toStdString());
    std::fprintf(stderr, "usage: %s import FOLDER PLAYLIST | directory FOLDER | check FOLDER\n", argv[0]);
    return 2;
}
