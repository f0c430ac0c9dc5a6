/*
 * Prepares the data folder and the station catalogue at start-up. Leftovers of broken-off saves go
 * first, then an interrupted catalogue change is settled, then the tree file is loaded, and last
 * the other data files are checked. Trouble with reading the tree or with the checked files ends
 * in a message box instead of stopping the start. m_treeFileUnsafe records that an unreadable tree
 * file could not be copied.
 */
#include "player/CatalogueStartup.h"

#include "common/DataFiles.h"
#include "common/ProfileFile.h"
#include "common/SettingsKeys.h"
#include "common/StationCatalogue.h"
#include "common/stationdata/CatalogueCommit.h"
#include "common/TreeText.h"
#include "platform/AtomicReplace.h"
#include "platform/Dialogs.h"
#include "platform/ErrorTexts.h"
#include "platform/ExclusiveFileChecks.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/LogCategories.h"
#include "platform/registry/RegistryStore.h"

#include <QStringList>

#include <vector>

CatalogueStartup::CatalogueStartup(StationCatalogue& catalogue, Dialogs& dialogs, QWidget* boxParent,
                                   std::filesystem::path dataDir, const RegistryStore* registry)
    : m_catalogue(catalogue)
    , m_dialogs(dialogs)
    , m_boxParent(boxParent)
    , m_dataDir(std::move(dataDir))
    , m_registry(registry)
{
}

void CatalogueStartup::run()
{
    // Saves that a kill or a crash cut short leave their temporary files.
    removeStaleSaveFiles(m_dataDir);
    removeStaleSaveFiles(m_dataDir / "temp");
    // Has to precede loadStationTree(), which would otherwise read the files as the interrupted
    // change left them.
    finishCutShortCatalogueChange();
    // A tree file that cannot be read is reported and kept; start-up goes on.
    try {
        loadStationTree();
    } catch (const SpecialFileError& error) {
        showError(error); // never copied: reading a pipe would wait for ever
    } catch (const TreeNulError& error) {
        // The copy is made before the box opens, because its path, or the lack of one, decides the
        // wording.
        showTreeNulError(error.line(), keepUnreadableTreeAside());
    } catch (const std::exception& error) {
        // The returned path is not shown here; a failed copy still leaves its mark in
        // m_treeFileUnsafe.
        keepUnreadableTreeAside();
        showError(error);
    }
    reportUnusableDataFiles();
}

void CatalogueStartup::showError(const std::exception& error)
{
    showErrorBox(m_dialogs, m_boxParent, QString::fromUtf8(error.what()));
}

void CatalogueStartup::finishCutShortCatalogueChange()
{
    const std::filesystem::path folder = m_catalogue.folder();
    const QString journal = QString::fromStdString(catalogueJournalPath(folder).string());
    QString text;
    // None and Failed return from inside the switch; Completed and Undone only choose the text for
    // the shared information box below.
    switch (finishCatalogueCommit(folder)) {
    case CatalogueRepair::None:
        return;
    case CatalogueRepair::Completed:
        qCInfo(playerLog, "a change of the catalogue cut short after its commit was completed from %s", qUtf8Printable(journal));
        text = tr("上次对电台列表的修改在保存时被中断，已在启动时完成保存。");
        break;
    case CatalogueRepair::Undone:
        qCInfo(playerLog, "a change of the catalogue cut short before its commit was undone in %s",
               qUtf8Printable(QString::fromStdString(folder.string())));
        text = tr("上次对电台列表的修改在保存前被中断，已撤销，电台列表保持原样。");
        break;
    case CatalogueRepair::Failed:
        qCWarning(playerLog, "a change of the catalogue cut short could not be completed: %s kept", qUtf8Printable(journal));
        showErrorBox(m_dialogs, m_boxParent,
                     tr("上次对电台列表的修改被中断，无法完成；%1 保留未动，电台列表可能不完整。").arg(journal));
        return;
    }
    m_dialogs.messageBox(m_boxParent, text, tr("提示"), MessageButtons::Ok, MessageIcon::Information);
}

void CatalogueStartup::loadStationTree()
{
    const auto path = m_catalogue.treeFile();
    if (!std::filesystem::exists(path)) {
        // A missing tree file is no error: the catalogue starts with its top node and no box
        // appears.
        m_catalogue.resetToTopNode();
        return;
    }
    // Declared outside the try, so that the handlers can still reach the nodes read before the
    // exception.
    TreeItems items;
    try {
        loadTreeFile(path, items);
    } catch (const TreeLevelError& error) {
        m_catalogue.load(items); // the nodes before the bad line stay
        // Becomes a plain runtime_error for run()'s general handler; the node text is turned from
        // GB18030 into UTF-8 because showError() decodes the message as UTF-8.
        throw std::runtime_error(
            TreeLevelError::message(error.level(), Gb18030Codec::toUnicode(error.itemText()).toStdString()));
    } catch (const TreeNulError&) {
        m_catalogue.load(items);
        // Passed on unchanged, since run() needs its line number.
        throw;
    }
    m_catalogue.load(items);
}

// Returns the path of the copy. An empty path means that no file was found or that copying failed;
// only the failed copy sets m_treeFileUnsafe.
std::filesystem::path CatalogueStartup::keepUnreadableTreeAside()
{
    // The closing sequence writes the tree file; the user's own file must
    // survive it, so it is copied aside first, or, failing that, not replaced.
    const auto path = m_catalogue.treeFile();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    const auto kept = unusedAsideName(path);
    if (!std::filesystem::copy_file(path, kept, error)) {
        m_treeFileUnsafe = true;
        return {};
    }
    return kept;
}

void CatalogueStartup::showTreeNulError(int line, const std::filesystem::path& kept)
{
    const QString path = QString::fromStdString(m_catalogue.treeFile().string());
    QString text = tr("文件 %1 第 %2 行含有空字符，其后的电台列表未能读出。").arg(path).arg(line);
    text += kept.empty() ? tr("原文件保持不变，关闭时也不改写") : tr("原文件已另存为 %1").arg(QString::fromStdString(kept.string()));
    showErrorBox(m_dialogs, m_boxParent, text);
}

void CatalogueStartup::reportUnusableDataFiles()
{
    // The tree file reports itself as it is read; these are read later, each
    // time they are needed, and would otherwise fail without a word.
    struct DataFile {
        std::filesystem::path path;
        std::uintmax_t maxBytes; // 0: any size
    };
    std::vector<DataFile> files;
    // Only the settings file gets a size limit here; the others carry 0 and are checked for their
    // kind alone.
    for (const std::string& name : userDataFiles())
        if (name != m_catalogue.treeFile().filename())
            files.push_back({m_dataDir / name, name == Settings::FileName ? ProfileFile::MaxFileBytes : 0});
    if (m_registry)
        files.push_back({m_registry->file(), RegistryStore::MaxFileBytes});
    QStringList problems;
    // Gathers the messages, so that several bad files share one box at the end.
    auto report = [&problems](const std::exception& error) {
        problems << errorBoxText(translatedErrorText(QString::fromUtf8(error.what())));
    };
    for (const DataFile& file : files) {
        try {
            refuseSpecialFile(file.path);
        } catch (const SpecialFileError& error) {
            report(error);
            // A refused file is listed once and its size is not asked for.
            continue;
        }
        std::error_code error;
        const auto size = std::filesystem::file_size(file.path, error);
        // A file whose size cannot be had, such as a missing one, is passed over. The limit itself
        // is allowed: with the registry's 1024 * 1024, 1048576 bytes pass and 1048577 are
        // reported.
        if (!error && file.maxBytes > 0 && size > file.maxBytes)
            report(FileTooLargeError(file.path, file.maxBytes));
    }
    if (!problems.isEmpty())
        showErrorBox(m_dialogs, m_boxParent, problems.join(QLatin1Char('\n')));
}
