#pragma once
// What plays, in one place: the station or address, its play type, the
// state, the stream's title, bit rate and position, what Play would play
// again, and the actions that change it. The main window, the tray, the
// media controls and the directory window call these actions and follow the
// signals; none of them reads another's widgets to learn what plays.
//
//   tree, menus, dialog, directory, media controls
//        │ playStation / playSelected / playAddress / playDirectoryResult
//        │ stop / pause / replay
//        ▼
//   NowPlaying ──► PlaybackMonitor ──► MediaEngine ──► pipeline
//        │  ◄── state, position, bit rate, title ──┘
//        ▼ signals
//   labels, buttons, status bar, tray hint and animation, media controls

#include "common/StationRecordFile.h"
#include "platform/media/PlaybackTimer.h"
#include "player/playback/PlaybackView.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class CatalogueNode;
class PlaybackMonitor;
class PlayerFactory;
class StationCatalogue;

class NowPlaying final : public QObject, private PlaybackView {
    Q_OBJECT
public:
    // appTitle names the program in the tray hint.
    NowPlaying(StationCatalogue& catalogue, QString appTitle, QObject* parent = nullptr);
    ~NowPlaying() override;

    // Makes the playback on the engines of players, which are made at the
    // first stream; null timers: timers of the event loop.
    void createPlayers(PlayerFactory& players, std::unique_ptr<PlaybackTimer> stateTimer = nullptr,
                       std::unique_ptr<PlaybackTimer> bufferingTimer = nullptr,
                       std::unique_ptr<PlaybackTimer> positionTimer = nullptr);
    // Releases the engines; nothing plays after it.
    void freePlayers();

    // The stream address of the named station; empty when it has no record.
    // Throws FileOpenError when the record file is held.
    std::string lookupStation(const std::string& name) const;

    // Actions.
    // The Play button: plays the selected station, or with none selected the
    // station the button played last; a group does nothing. Throws as lookupStation.
    void playSelected(const CatalogueNode* selected);
    // A station of the catalogue from a menu; false when it has no record.
    bool playStation(const std::string& name);
    // A typed or opened address, played by what it looks like and shown as
    // itself; mediaName is the name addressName gives it (the stream's own
    // name once it is known).
    void playAddress(const QString& url);
    // A directory result: its address plays as a typed one, under its name.
    void playDirectoryResult(const QString& name, const QString& url);
    // The Stop button; also ends a pause.
    void stop();
    // Stops, keeping what played as what replay plays; nothing unless playing.
    void pause();
    // Plays again what played last; nothing while a stream plays.
    void replay();
    // Plays the station step places from the current station in its group
    // (steppedStation), passing by stations without a record; false when
    // there is none to go to. Throws as lookupStation.
    bool stepStation(int step);

    // What plays.
    const StationRecord& station() const { return m_station; } // the catalogue station met last
    const std::string& lastStationName() const { return m_lastStationName; }
    const std::string& lastStationUrl() const { return m_lastStationUrl; }
    const QString& name() const { return m_name; } // the station, or the address typed
    // What the desktop's media controls call it: the name, or for an opened
    // address the best name it has.
    const QString& mediaName() const { return m_mediaName; }
    bool isTypedAddress() const { return m_typed; }
    const QString& url() const { return m_url; }
    const QString& streamTitle() const { return m_streamTitle; }
    const QString& stateText() const { return m_stateText; }
    const QString& positionText() const { return m_positionText; }
    const QString& bitRateText() const { return m_bitRateText; }
    // A stream is connecting, buffering, playing or reconnecting.
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused && !m_playing; }
    bool canReplay() const { return !m_replayStation.empty() || !m_replayAddress.isEmpty(); }
    // The catalogue station that plays or that Play plays again; empty
    // while that is an address.
    const std::string& currentStation() const { return m_replayStation; }
    // Another station of the current station's group is there to step to.
    bool canStep() const;
    bool trayCycling() const override { return m_trayCycling; }
    // The volume slider's position, 0 to 255.
    int volume() const { return m_volume; }
    void setVolume(int position);
    // What replay plays when nothing has played yet (the last run's station).
    void setReplayStation(const std::string& name) { m_replayStation = name; }

Q_SIGNALS:
    void stateTextChanged(const QString& text);
    void positionTextChanged(const QString& text);
    void bitRateTextChanged(const QString& text);
    // The status bar's text: what plays, or what went wrong.
    void statusMessage(const QString& text);
    // The status bar's tool tip and the tray's hint for what plays now.
    void toolTipChanged(const QString& text);
    void trayHintChanged(const QString& text);
    void playEnabledChanged(bool enabled);
    void stopEnabledChanged(bool enabled);
    void trayCyclingChanged(bool on);
    void trayCycleIntervalChanged(int ms);
    void volumeChanged(int position);
    // A catalogue station started: it joins the recent stations.
    void stationStarted(const std::string& name);
    // Anything the media controls show may have changed.
    void changed();

private:
    // PlaybackView: what the monitor shows.
    void setInfoText(const QString& text) override;
    void setPositionText(const QString& text) override;
    void setSpeedText(const QString& text) override;
    void setStatusText(const QString& text) override;
    void setStreamTitle(const QString& title) override;
    void setStreamName(const QString& name) override;
    void setPlayEnabled(bool enabled) override;
    void setStopEnabled(bool enabled) override;
    void setTrayCycling(bool on) override;
    void setTrayCycleInterval(int ms) override;

    // The station's address, its record kept as what plays; empty when none.
    std::string findStation(const std::string& name);
    // An address from the dialog, the command line or the directory.
    void playUnlisted(const QString& name, bool typed, const QString& url, const QString& toolTip);
    // What the status bar and the tray name from now on: the one set-up
    // of every way to play.
    void show(const QString& name, bool typed, const QString& url, const QString& toolTip);
    void showNowPlaying();
    // Shows a catalogue station as playing; returns its address, decoded.
    QString showStation(const std::string& name, const std::string& url);
    void playStream(const QString& url, std::int32_t playType);

    StationCatalogue& m_catalogue;
    const QString m_appTitle;
    std::unique_ptr<PlaybackMonitor> m_monitor;

    StationRecord m_station;
    // The station the Play button plays when nothing is selected.
    std::string m_lastStationName;
    std::string m_lastStationUrl;
    // What replay plays: the station or the address played last; both
    // empty: nothing.
    std::string m_replayStation;
    QString m_replayAddress;
    bool m_paused = false;
    QString m_name;
    QString m_mediaName;
    bool m_namedByAddress = false; // an opened address: mediaName follows the stream's name
    bool m_typed = false;
    QString m_url;
    QString m_streamTitle;
    QString m_stateText;
    QString m_positionText;
    QString m_bitRateText;
    bool m_playing = false;
    bool m_trayCycling = false;
    int m_volume = 0;
};
