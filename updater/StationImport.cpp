#include "updater/StationImport.h"

#include "common/stationdata/StationConversion.h"
#include "common/StationText.h"
#include "platform/text/TextLines.h"
#include "platform/WholeFile.h"

#include <stdexcept>

namespace {

const char* const ImportFailedText = QT_TRANSLATE_NOOP("UpdaterWindow", "更新出错");

} // namespace

StationImport::StationImport(UpdaterJobContext context, std::filesystem::path stationTextFile)
    : UpdaterJob(std::move(context)), m_stationTextFile(std::move(stationTextFile))
{
}

void StationImport::run()
{
    m_host.setRunning(true, false);
    std::vector<std::string> lines;
    try {
        lines = splitLines(readWholeFile(m_stationTextFile));
        if (lines.empty())
            throw std::runtime_error("empty station text");
    } catch (const std::exception& failed) {
        reportCause(failed.what());
        endJobWith(ImportFailedText);
        return;
    }
    if (trimBlanks(lines.front()) != TopNodeName) {
        m_host.setRunning(false, false);
        showMessage(QT_TR_NOOP("您选择的文件的数据格式不正确"), [this] { end(); });
        return;
    }
    if (!checkStationFiles([this] { endJobWith(ImportFailedText); }))
        return;
    // Closing the window aborts the wait; the player may still run then,
    // as it does when it refused to close.
    closePlayer([this, lines = std::move(lines)](bool closed) mutable {
        if (!closed || m_host.aborted()) {
            endJobWith(ImportFailedText);
            return;
        }
        convert(std::move(lines));
    });
}

void StationImport::convert(std::vector<std::string> lines)
{
    convertStationText(std::move(lines), [this](std::exception_ptr error) {
        if (error) {
            reportCause(error);
            endJobWith(ImportFailedText);
            return;
        }
        m_host.showStatus(tr("更新完毕"));
        showMessage(QT_TR_NOOP("更新成功！"), [this] { complete(); });
    });
}
