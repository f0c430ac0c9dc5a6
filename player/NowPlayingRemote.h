#pragma once
// What the desktop's media controls see of what plays and may ask of it:
// the now-playing model's state and actions, and the two things only the
// main window can do (show itself, end the program).

#include "player/services/mpris/PlayerRemote.h"

#include <QObject>

#include <exception>
#include <functional>

class NowPlaying;

class NowPlayingRemote final : public QObject, public PlayerRemote {
    Q_OBJECT
public:
    struct Window {
        std::function<void()> raise;
        std::function<void()> endProgram;
        // A replayed station whose record could not be read.
        std::function<void(const std::exception&)> showError;
        // The file:// address of the own picture of the station with that
        // stream address; empty for none. Unset: no pictures.
        std::function<QString(const QString& url)> pictureOf;
    };

    NowPlayingRemote(NowPlaying& nowPlaying, Window window, QObject* parent = nullptr);

    RemoteState remoteState() const override;
    void playLastStation() override;
    void pausePlayback() override;
    void stopPlayback() override;
    void setVolumePosition(int position) override;
    void stepStation(int step) override;
    void playAddress(const QString& url) override;
    void raiseWindow() override;
    void endProgram() override;

Q_SIGNALS:
    // What remoteState reports may have changed.
    void remoteStateChanged();

private:
    NowPlaying& m_nowPlaying;
    Window m_window;
};
