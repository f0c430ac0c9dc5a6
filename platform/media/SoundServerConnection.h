#pragma once
// The player's connection to the sound server, kept open between streams.
//
// The sound server's output element shares one connection among all its
// instances in a process and closes it with the last one. So a player that
// stops and plays again, or changes station, connected anew for every
// stream, and the system's automatic output even twice (once to try the
// output, once to use it): milliseconds each before the first sound. An
// idle output held ready keeps the connection, and the outputs of later
// streams join it. It plays nothing and holds no device: it is a client of
// the sound server, not of the sound card.

// GStreamer's element, named but not defined: the users of the
// connection include no GStreamer header.
typedef struct _GstElement GstElement;

class SoundServerConnection {
public:
    // Connects when the sound server's output is installed and a server
    // answers; otherwise holds nothing, and the outputs connect as before.
    SoundServerConnection();
    ~SoundServerConnection();
    SoundServerConnection(const SoundServerConnection&) = delete;
    SoundServerConnection& operator=(const SoundServerConnection&) = delete;

    // Call before making an output: connects again when the server went
    // away since (it restarted, or none answered before). The outputs made
    // next would otherwise join the dead connection and fail to open.
    void ensureConnected();
    bool isConnected() const { return m_idleOutput != nullptr; }
    // A new output of the sound server on the kept connection (floating);
    // null while not connected.
    GstElement* makeOutput() const;

private:
    void connect();
    void disconnect();
    bool anOutputOpens() const;

    GstElement* m_idleOutput = nullptr; // owned; open (READY) while connected
};
