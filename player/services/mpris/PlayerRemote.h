#pragma once
// What desktop media controls see of the player and may ask of it, as the
// main window offers it; the bus side lives elsewhere and knows only this.

#include <QString>

// A snapshot of what the controls show.
struct RemoteState {
    bool playing = false; // a stream is connecting, buffering, playing or reconnecting
    bool paused = false;  // stopped by Pause: Play resumes what it names
    bool canPlay = false; // Play has a station or address to play again
    bool canStep = false; // Next and Previous have another station of the group to play
    QString stationName;  // the station playing, or the name of the address typed
    QString streamTitle;  // what the stream says it plays; empty when unknown
    QString url;          // the stream address, or the path of a file
    QString pictureUrl;   // a file:// address of the station's own picture; empty for none
    int volume = 0;       // the volume slider, 0..PlayerRemote::VolumeSteps

    bool operator==(const RemoteState& other) const
    {
        return playing == other.playing && paused == other.paused && canPlay == other.canPlay
            && canStep == other.canStep && stationName == other.stationName && pictureUrl == other.pictureUrl
            && streamTitle == other.streamTitle && url == other.url && volume == other.volume;
    }
    bool operator!=(const RemoteState& other) const { return !(*this == other); }
};

class PlayerRemote {
public:
    static constexpr int VolumeSteps = 255; // the volume slider's top

    virtual ~PlayerRemote() = default;

    virtual RemoteState remoteState() const = 0;
    // Plays again what played last, a station (at start the first of the
    // recent stations) or an address; nothing while a stream plays or when
    // there is nothing to play again.
    virtual void playLastStation() = 0;
    // Stops the stream, keeping it as what Play resumes (a live stream
    // cannot hold still: it is opened anew).
    virtual void pausePlayback() = 0;
    // What the Stop button does; also ends a pause.
    virtual void stopPlayback() = 0;
    // Moves the volume slider, which sets the output level.
    virtual void setVolumePosition(int position) = 0;
    // Plays the next (step +1) or previous (-1) station of the current
    // station's group; nothing when there is none.
    virtual void stepStation(int step) = 0;
    // What OK of the open-URL dialog does with a typed address.
    virtual void playAddress(const QString& url) = 0;
    // Shows and activates the main window, also when it is hidden in the tray.
    virtual void raiseWindow() = 0;
    // Ends the program as a logout does: saved, with no question.
    virtual void endProgram() = 0;
};
