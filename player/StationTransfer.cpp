// The catalogue to and from playlist files: 导出电台… writes every station as
// an extended M3U list, 导入电台… merges an M3U or PLS list in without
// removing or changing anything the user has.

#include "player/StationTransfer.h"

#include "common/StationCatalogue.h"
#include "platform/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/TrayIcon.h"
#include "player/MainWindow.h"
#include "player/StationTreeView.h"
#include "player/transfer/CatalogueExport.h"
#include "player/transfer/CatalogueImport.h"
#include "player/transfer/PlaylistReader.h"
#include "player/TrayMouseBlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

std::filesystem::path localPath(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

QString playlistErrorText(PlaylistError::Reason reason)
{
    if (reason == PlaylistError::Reason::NoEntries)
        return QCoreApplication::translate("MainWindow", "您选择的播放列表中没有电台，电台没有改变。");
    if (reason == PlaylistError::Reason::TooLarge)
        return QCoreApplication::translate("MainWindow", "您选择的播放列表大于 %1 MB，电台没有改变。")
            .arg(MaxPlaylistBytes / (1024 * 1024));
    return QCoreApplication::translate("MainWindow", "您选择的文件不是 M3U 或 PLS 播放列表，电台没有改变。");
}

QString importSummaryText(const CatalogueImport& result)
{
    QString text = QCoreApplication::translate("MainWindow", "导入完毕：新增 %1 个电台。").arg(result.added);
    if (result.existing > 0)
        text += QCoreApplication::translate("MainWindow", "\n%1 个电台原来已有，保留原来的资料。").arg(result.existing);
    if (result.tooLong > 0)
        text += QCoreApplication::translate("MainWindow", "\n%1 个电台的播放网址超过 %2 字节，没有导入。")
                    .arg(result.tooLong)
                    .arg(RecordLayout::PlayUrlCapacity);
    if (!result.keptTail.empty())
        text += QLatin1Char('\n') + partialRecordKeptText(result.keptTail);
    return text;
}

} // namespace

StationTransfer::StationTransfer(StationCatalogue& catalogue, Dialogs& dialogs, QWidget* parent, StationTreeView& tree,
                                 TrayIcon& tray)
    : m_catalogue(catalogue)
    , m_dialogs(dialogs)
    , m_parent(parent)
    , m_tree(tree)
    , m_tray(tray)
{
}

void StationTransfer::exportStations()
{
    const TrayMouseBlock block(m_tray);
    const QString fileName = m_dialogs.saveFileName(m_parent, tr("导出电台"),
                                                              QDir::home().filePath(tr("电台.m3u")),
                                                              tr("M3U 播放列表 (*.m3u *.m3u8)"));
    if (fileName.isEmpty())
        return;
    try {
        const CatalogueExport result = exportCatalogueFile(m_catalogue, localPath(fileName));
        QString text = tr("导出完毕：%1 个电台。").arg(result.stations);
        if (result.withoutRecord > 0)
            text += tr("\n%1 个电台没有播放网址，没有导出。").arg(result.withoutRecord);
        m_dialogs.messageBox(m_parent, text, tr("提示"), MessageButtons::Ok,
                                       MessageIcon::Information);
    } catch (const ReadOnlyExportError& error) {
        m_dialogs.messageBox(m_parent, tr("文件 %1 是只读的，电台没有导出，文件没有改变。")
                                                 .arg(QString::fromStdString(error.path().string())),
                                       tr(ApplicationTitle), MessageButtons::Ok, MessageIcon::Error);
    } catch (const std::exception& error) {
        showErrorBox(m_dialogs, m_parent, QString::fromUtf8(error.what()));
    }
}

void StationTransfer::importStations(bool treeFileUnsafe)
{
    const TrayMouseBlock block(m_tray);
    const QString fileName = m_dialogs.openFileName(m_parent, tr("导入电台"), QDir::homePath(),
                                                              tr("播放列表 (*.m3u *.m3u8 *.pls)"));
    if (fileName.isEmpty())
        return;
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw FileOpenError(localPath(fileName));
        if (file.size() > MaxPlaylistBytes)
            throw PlaylistError(PlaylistError::Reason::TooLarge);
        const QByteArray bytes = file.readAll();
        // The import saves the tree with the records; a tree file that could not be read is never replaced.
        if (treeFileUnsafe)
            throw FileCreateError(m_catalogue.treeFile());
        const CatalogueImport result
            = importPlaylist(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), m_catalogue);
        // The view shows the merged tree with the same node selected.
        const CatalogueNode* selected = m_tree.selectedNode();
        const std::string selectedText = selected ? selected->text() : std::string();
        m_catalogue.load(result.tree);
        if (!selectedText.empty())
            m_tree.selectNode(m_catalogue.findByText(selectedText));
        m_dialogs.messageBox(m_parent, importSummaryText(result), tr("提示"), MessageButtons::Ok,
                                       MessageIcon::Information);
    } catch (const PlaylistError& error) {
        m_dialogs.messageBox(m_parent, playlistErrorText(error.reason()), tr(ApplicationTitle),
                                       MessageButtons::Ok, MessageIcon::Error);
    } catch (const std::exception& error) {
        showErrorBox(m_dialogs, m_parent, QString::fromUtf8(error.what()));
    }
}
