#include "player/playback/NowPlaying.h"

#include "common/StationCatalogue.h"
#include "common/StationStep.h"
#include "platform/Gb18030Codec.h"
#include "player/playback/PlaybackMonitor.h"
#include "player/playback/StatusTexts.h"

NowPlaying::NowPlaying(StationCatalogue& catalogue, QString appTitle, QObject* parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_appTitle(std::move(appTitle))
{
}

NowPlaying::~NowPlaying()
{
    freePlayers();
}

void NowPlaying::createPlayers(PlayerFactory& players, std::unique_ptr<PlaybackTimer> stateTimer,
                               std::unique_ptr<PlaybackTimer> bufferingTimer, std::unique_ptr<PlaybackTimer> positionTimer)
{
    PlaybackView& view = *this; // the monitor shows what plays on this model
    m_monitor = std::make_unique<PlaybackMonitor>(view, players, std::move(stateTimer), std::move(bufferingTimer),
                                                  std::move(positionTimer));
    m_monitor->createPlayersAtFirstStream();
}

void NowPlaying::freePlayers()
{
    if (m_monitor)
        m_monitor->freePlayers();
    m_monitor.reset();
}

std::string NowPlaying::lookupStation(const std::string& name) const
{
    const std::optional<StationRecord> found = m_catalogue.findRecord(name);
    return found ? found->playUrl : std::string();
}

std::string NowPlaying::findStation(const std::string& name)
{
    const std::optional<StationRecord> found = m_catalogue.findRecord(name);
    if (!found)
        return std::string();
    m_station = *found;
    return m_station.playUrl;
}

void NowPlaying::playSelected(const CatalogueNode* selected)
{
    if (selected && !selected->isStation())
        return;
    if (selected) {
        m_lastStationName = selected->text();
        m_lastStationUrl = findStation(m_lastStationName);
    }
    if (m_lastStationUrl.empty()) {
        m_replayStation.clear(); // nothing left to play again
        m_replayAddress.clear();
        Q_EMIT changed();
        return;
    }
    m_replayStation = m_lastStationName;
    m_replayAddress.clear();
    Q_EMIT stationStarted(m_lastStationName);
    const QString address = showStation(m_lastStationName, m_lastStationUrl);
    // The Play button waits for the stream to end or fail.
    setPlayEnabled(false);
    playStream(address, m_station.playType);
}

bool NowPlaying::playStation(const std::string& name)
{
    const std::string url = findStation(name);
    if (url.empty())
        return false;
    m_replayStation = name;
    m_replayAddress.clear();
    const QString address = showStation(name, url);
    Q_EMIT stationStarted(name);
    playStream(address, m_station.playType);
    return true;
}

void NowPlaying::playAddress(const QString& url)
{
    // The window names an opened address by itself; the media controls by
    // the best name it has (addressName), the stream's own once it is known.
    playUnlisted(url, true, url, url);
    m_namedByAddress = true;
    m_mediaName = addressName(url);
    Q_EMIT changed();
}

void NowPlaying::playDirectoryResult(const QString& name, const QString& url)
{
    playUnlisted(name, false, url, name + QLatin1Char(' ') + url);
}

void NowPlaying::playUnlisted(const QString& name, bool typed, const QString& url, const QString& toolTip)
{
    // An address starts on empty labels; Play replays it, not a station.
    setSpeedText(QString());
    setPositionText(QString());
    m_replayAddress = url;
    m_replayStation.clear();
    show(name, typed, url, toolTip);
    // Played by what the address looks like, whatever the last station's
    // format was.
    playStream(url, 0);
}

QString NowPlaying::showStation(const std::string& name, const std::string& url)
{
    // Where the address leaves the catalogue's bytes: decoded here, once.
    const QString address = Gb18030Codec::toUnicode(url);
    const QString station = Gb18030Codec::toUnicode(name);
    show(station, false, address, station + QLatin1Char(' ') + address);
    return address;
}

void NowPlaying::show(const QString& name, bool typed, const QString& url, const QString& toolTip)
{
    Q_EMIT toolTipChanged(toolTip);
    m_name = name;
    m_mediaName = name;
    m_namedByAddress = false;
    m_typed = typed;
    m_url = url;
    m_streamTitle.clear(); // the stream that gave it is about to go
    showNowPlaying();
}

void NowPlaying::showNowPlaying()
{
    const NowPlayingTexts texts = nowPlayingTexts(m_appTitle, m_name, m_typed, m_streamTitle);
    Q_EMIT statusMessage(texts.status);
    Q_EMIT trayHintChanged(texts.trayHint);
    Q_EMIT changed();
}

void NowPlaying::playStream(const QString& url, std::int32_t playType)
{
    m_paused = false;
    if (m_monitor)
        m_monitor->playStream(StreamAddress(url), playType);
}

void NowPlaying::stop()
{
    m_paused = false;
    if (m_monitor)
        m_monitor->stop();
    Q_EMIT changed();
}

void NowPlaying::pause()
{
    if (!m_playing)
        return;
    m_paused = true;
    if (m_monitor)
        m_monitor->stop();
    Q_EMIT changed();
}

void NowPlaying::replay()
{
    if (m_playing)
        return;
    if (!m_replayAddress.isEmpty()) {
        playAddress(m_replayAddress);
        return;
    }
    if (m_replayStation.empty())
        return;
    // Looked up again: the station may have been edited or deleted since.
    if (!playStation(m_replayStation)) {
        m_replayStation.clear();
        m_paused = false;
        Q_EMIT changed();
    }
}

bool NowPlaying::canStep() const
{
    return !m_replayStation.empty() && steppedStation(m_catalogue, m_replayStation, 1) != nullptr;
}

bool NowPlaying::stepStation(int step)
{
    if (m_replayStation.empty())
        return false;
    const std::string from = m_replayStation;
    for (int distance = 1;; ++distance) {
        const CatalogueNode* next = steppedStation(m_catalogue, from, step * distance);
        if (!next || next->text() == from)
            return false; // round the group without a record to play
        if (playStation(next->text()))
            return true;
    }
}

void NowPlaying::setVolume(int position)
{
    if (position == m_volume)
        return;
    m_volume = position;
    Q_EMIT volumeChanged(position);
    Q_EMIT changed();
}

void NowPlaying::setInfoText(const QString& text)
{
    m_stateText = text;
    Q_EMIT stateTextChanged(text);
}

void NowPlaying::setPositionText(const QString& text)
{
    m_positionText = text;
    Q_EMIT positionTextChanged(text);
}

void NowPlaying::setSpeedText(const QString& text)
{
    m_bitRateText = text;
    Q_EMIT bitRateTextChanged(text);
}

void NowPlaying::setStatusText(const QString& text)
{
    Q_EMIT statusMessage(text);
}

void NowPlaying::setStreamTitle(const QString& title)
{
    // Only a change repaints: an error the status bar shows stays, since a
    // failing stream clears its title before it reports the error.
    if (title == m_streamTitle || m_name.isEmpty())
        return;
    m_streamTitle = title;
    showNowPlaying();
}

void NowPlaying::setStreamName(const QString& name)
{
    // Only an opened address takes the stream's name; a station keeps the
    // catalogue's or the directory's. A reopening that has not yet heard
    // the name again keeps the one shown.
    if (!m_namedByAddress || name.isEmpty())
        return;
    const QString shown = addressName(m_url, name);
    if (shown == m_mediaName)
        return;
    m_mediaName = shown;
    Q_EMIT changed();
}

void NowPlaying::setPlayEnabled(bool enabled)
{
    Q_EMIT playEnabledChanged(enabled);
}

void NowPlaying::setStopEnabled(bool enabled)
{
    m_playing = enabled;
    Q_EMIT stopEnabledChanged(enabled);
    Q_EMIT changed();
}

void NowPlaying::setTrayCycling(bool on)
{
    m_trayCycling = on;
    Q_EMIT trayCyclingChanged(on);
}

void NowPlaying::setTrayCycleInterval(int ms)
{
    Q_EMIT trayCycleIntervalChanged(ms);
}
