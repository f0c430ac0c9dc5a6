// The start button's jobs, run by the window, and what the window shows of
// what they report.

#include "updater/UpdaterWindow.h"

#include "platform/Dialogs.h"
#include "updater/ProgramUpgrade.h"
#include "updater/SizeText.h"
#include "updater/StationDataUpdate.h"
#include "updater/StationImport.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A cause often names a path or an address, one word too long for a line:
// a zero-width space after each separator lets it wrap there.
QString breakableAtSeparators(QString text)
{
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    return text;
}

} // namespace

UpdaterJobContext UpdaterWindow::jobContext()
{
    // Folder, base URL and limits are copied, so choosing another server does not touch a running
    // job; client, player and window go in as references and must outlive it.
    return UpdaterJobContext{m_dataDir, m_baseUrl, m_http, m_limits, m_player, *this};
}

void UpdaterWindow::upgradeProgram()
{
    startUpdaterJob(std::make_unique<ProgramUpgrade>(jobContext(), m_codeRule, m_systemInstall));
}

void UpdaterWindow::updateStationDataOnline()
{
    startUpdaterJob(std::make_unique<StationDataUpdate>(jobContext()));
}

void UpdaterWindow::importStationData()
{
    const QString fileName = m_dialogs.openFileName(this, QString(), QFile::decodeName(m_dataDir.c_str()), QString());
    // Returning with no job set lets runJob end this run at once.
    if (fileName.isEmpty())
        return;
    startUpdaterJob(std::make_unique<StationImport>(jobContext(), QFile::encodeName(fileName).toStdString()));
}

void UpdaterWindow::showStatus(const QString& text)
{
    m_statusLabel->setText(text);
    // Shown before a step that takes a while starts, on as many lines as it needs.
    placeControls();
    m_statusLabel->repaint();
}

void UpdaterWindow::showCause(const QString& cause)
{
    // The status keeps the job's own words; the cause shows under it, and
    // on the status's tooltip.
    m_statusLabel->setToolTip(cause);
    m_causeLabel->setText(breakableAtSeparators(cause));
    m_causeLabel->setVisible(!cause.isEmpty());
    placeControls();
}

void UpdaterWindow::clearTransferSize()
{
    m_sizeLabel->clear();
}

void UpdaterWindow::showProgress(int position, int maximum)
{
    // The maximum comes first because the bar ignores a value outside its range: going from 100 to
    // 500, a position of 300 set first would be lost.
    m_progressBar->setMaximum(maximum);
    m_progressBar->setValue(position);
}

void UpdaterWindow::setRunning(bool running, bool abortable)
{
    if (running) {
        m_aborted = false;
        showCause(QString());
    }
    m_startButton->setEnabled(!running);
    m_cancelButton->setEnabled(running && abortable);
}

void UpdaterWindow::tell(const QString& text, std::function<void()> confirmed)
{
    m_dialogs.openMessageBox(this, text, tr(UpdaterTitle), MessageButtons::Ok, MessageIcon::None,
                             [confirmed = std::move(confirmed)](MessageResult) { confirmed(); });
}

void UpdaterWindow::ask(const QString& question, std::function<void(bool yes)> answered)
{
    m_dialogs.openMessageBox(nullptr, question, tr("提示"), MessageButtons::YesNoDefaultNo, MessageIcon::Question,
                             [answered = std::move(answered)](MessageResult answer) {
                                 // Any answer but Yes counts as no.
                                 answered(answer == MessageResult::Yes);
                             });
}

void UpdaterWindow::finish()
{
    // The job calling this has not reported its end yet, so closeEvent leaves the finished signal
    // to endJob.
    close();
}
