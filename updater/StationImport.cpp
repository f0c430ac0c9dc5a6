#include "StationImport.h"

#include "StationConversion.h"
#include "StationText.h"
#include "TextLines.h"

#include <stdexcept>

void StationImport::run(const std::filesystem::path& stationTextFile)
{
    m_host.setRunning(true, false);
    try {
        const std::vector<std::string> lines = splitLines(readTextFile(stationTextFile));
        if (lines.empty())
            throw std::runtime_error("empty station text");
        if (trimBlanks(lines.front()) != TopNodeName) {
            m_host.setRunning(false, false);
            showMessage(QT_TR_NOOP("您选择的文件的数据格式不正确"));
            return;
        }
        // Closing the window aborts the wait; the player may still run then,
        // as it does when it refused to close.
        if (!checkStationFiles() || !closePlayer() || m_host.aborted()) {
            endJobWith(QT_TR_NOOP("更新出错"));
            return;
        }
        convertStationText(lines);
        m_host.showStatus(tr("更新完毕"));
        showMessage(QT_TR_NOOP("更新成功！"));
        if (!m_host.aborted())
            startPlayer();
    } catch (const std::exception&) {
        endJobWith(QT_TR_NOOP("更新出错"));
        return;
    }
    m_host.setRunning(false, false);
    m_host.finish();
}
