// Play and Stop, the recent stations of the File menu, the open-URL dialog,
// the volume, and what the playback monitor shows on the window.

#include "mainFormU.h"

#include "Gb18030Codec.h"
#include "PlaybackMonitor.h"
#include "StationTreeView.h"
#include "TrayIcon.h"
#include "VolumeLevel.h"
#include "WaveVolume.h"
#include "userUrlFormU.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

void TMainForm::playBtnClick()
{
    // A selected group does nothing. With nothing selected, the lookup is skipped and the station
    // in LastStationName and LastStationUrl plays again.
    const CatalogueNode* node = dtTree->selectedNode();
    if (node && !node->isStation())
        return;
    if (node) {
        LastStationName = node->text();
        // A successful lookup also refreshes CurrentRecord, which PlayStream needs below. An
        // unknown name empties LastStationUrl, so nothing plays.
        LastStationUrl = LookupStation(LastStationName);
    }
    if (LastStationUrl.empty())
        return;
    AddRecentStation(LastStationName);
    ShowPlayingStation(LastStationName, LastStationUrl);
    // Disabled before PlayStream, so that a SetPlayEnabled call made from there has the last word.
    playBtn->setEnabled(false);
    PlayStream(LastStationUrl, CurrentRecord);
}

void TMainForm::stopBtnClick()
{
    FPlayback->stopBtnClick();
}

void TMainForm::PlayMenuStation(const std::string& name)
{
    const std::string url = LookupStation(name);
    // An unknown name leaves the status bar, the tray hint and the recent stations as they were.
    if (url.empty())
        return;
    ShowPlayingStation(name, url);
    AddRecentStation(name);
    PlayStream(url, CurrentRecord);
}

void TMainForm::ShowPlayingStation(const std::string& name, const std::string& url)
{
    // Names and addresses are kept as GB18030 bytes and become Unicode only for display;
    // PlayTypedUrl converts the other way.
    const QString station = Gb18030Codec::ToUnicode(name);
    StatusBar->showMessage(QLatin1Char(' ') + station);
    StatusBar->setToolTip(station + QLatin1Char(' ') + Gb18030Codec::ToUnicode(url));
    Tray->SetHint(QString::fromUtf8(ApplicationTitle) + QStringLiteral("  【") + station + QStringLiteral("】"));
}

void TMainForm::PlayStream(const std::string& url, const TRadioInfo& record)
{
    FPlayback->PlayStream(url, record);
}

void TMainForm::N9Click()
{
    Tray->SetEnabled(false);
    {
        // The dialog is modal and its block destroys it before the tray icon is enabled again. A
        // typed address comes back through the callback, into PlayTypedUrl.
        TUserUrlForm dialog(this, ProfileFile(FIniPath), [this](const QString& url) { PlayTypedUrl(url); });
        dialog.exec();
    }
    Tray->SetEnabled(true);
}

void TMainForm::PlayTypedUrl(const QString& url)
{
    // The speed and position shown belong to the previous stream. LastStationUrl and the recent
    // stations are left alone.
    SpeedLbl->clear();
    CurPosLbl->clear();
    StatusBar->showMessage(url);
    StatusBar->setToolTip(url);
    Tray->SetHint(QString::fromUtf8(ApplicationTitle) + QStringLiteral("  【") + url + QStringLiteral("】"));
    // A typed address is played by what it looks like, whatever the last
    // station's format was.
    PlayStream(Gb18030Codec::FromUnicode(url), TRadioInfo{});
}

void TMainForm::AddRecentStation(const std::string& name)
{
    FRecent.Add(name);
    RebuildRecentMenu();
}

QList<QAction*> TMainForm::RecentItems() const
{
    const QList<QAction*> items = N1->actions();
    // The two separators mark the range: with N11 at index 3 and N14 at 6, first is 4 and two
    // items, 4 and 5, are returned. Adjacent separators give an empty list.
    const qsizetype first = items.indexOf(N11) + 1;
    return items.mid(first, items.indexOf(N14) - first);
}

void TMainForm::RebuildRecentMenu()
{
    for (QAction* item : RecentItems()) {
        N1->removeAction(item);
        // Deleted later because the click on this very item may have led here: its lambda is still
        // running and owns the name PlayMenuStation is using.
        item->deleteLater();
    }
    for (const RecentStations::Entry& entry : FRecent.Entries()) {
        auto* item = new QAction(RecentStations::Caption(entry), N1);
        // A copy, since the item outlives this loop and FRecent may change before the click.
        const std::string name = entry.Name;
        connect(item, &QAction::triggered, this, [this, name] { PlayMenuStation(name); });
        // Inserting before N14 each time keeps the order of Entries(), first on top.
        N1->insertAction(N14, item);
    }
}

void TMainForm::mainTrackBarChange(int position)
{
    if (FServices.Volume)
        FServices.Volume->Set(WaveLevelOf(position));
}

void TMainForm::SetInfoText(const QString& text)
{
    infoLbl->setText(text);
}

void TMainForm::SetPositionText(const QString& text)
{
    CurPosLbl->setText(text);
}

void TMainForm::SetSpeedText(const QString& text)
{
    SpeedLbl->setText(text);
}

void TMainForm::SetStatusText(const QString& text)
{
    // Only the message changes; the tooltip and the tray hint go on naming the station.
    StatusBar->showMessage(text);
}

void TMainForm::SetPlayEnabled(bool enabled)
{
    playBtn->setEnabled(enabled);
}

void TMainForm::SetStopEnabled(bool enabled)
{
    stopBtn->setEnabled(enabled);
}

bool TMainForm::TrayCycling() const
{
    return Tray->CycleIcons();
}

void TMainForm::SetTrayCycling(bool on)
{
    Tray->SetCycleIcons(on);
}

void TMainForm::SetTrayCycleInterval(int ms)
{
    Tray->SetCycleInterval(ms);
}
