#pragma once
// The catalogue's checks at start-up, before the window shows it: the
// temporary files of a save cut short go, a change of the catalogue that a
// kill cut short is completed or undone, the tree file is read (an
// unreadable one is copied aside, or else never written over), and the data
// files that cannot be used are named in one box.

#include <QCoreApplication>

#include <exception>
#include <filesystem>

class Dialogs;
class QWidget;
class RegistryStore;
class StationCatalogue;

class CatalogueStartup {
    // The window's texts, translated as the window's.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
public:
    // Boxes are shown through dialogs over boxParent; registry may be null.
    CatalogueStartup(StationCatalogue& catalogue, Dialogs& dialogs, QWidget* boxParent, std::filesystem::path dataDir,
                     const RegistryStore* registry);

    void run();
    // A tree file that could not be read and could not be kept aside: the
    // closing sequence must not write over it.
    bool treeFileUnsafe() const { return m_treeFileUnsafe; }

private:
    void showError(const std::exception& error);
    // Completes or undoes a change of the catalogue's two files that a kill
    // cut short (CatalogueCommit.h), and says which.
    void finishCutShortCatalogueChange();
    void loadStationTree();
    // Where the copy went; empty when there was nothing to copy or it failed.
    std::filesystem::path keepUnreadableTreeAside();
    void showTreeNulError(int line, const std::filesystem::path& kept);
    // One box naming each data file that is a special file or too large.
    void reportUnusableDataFiles();

    StationCatalogue& m_catalogue;
    Dialogs& m_dialogs;
    QWidget* const m_boxParent;
    const std::filesystem::path m_dataDir;
    const RegistryStore* const m_registry;
    bool m_treeFileUnsafe = false;
};
