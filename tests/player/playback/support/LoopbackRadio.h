#pragma once
// A loopback radio station for playback tests: endless MP3 streams (with an
// Icecast-style burst, and without one so that buffering takes a while),
// playlists and metafiles pointing at them, and addresses that fail.

#include "tests/player/playback/support/IcecastServer.h"

#include <QString>

class LoopbackRadio {
public:
    // Paths served:
    //   /live.mp3, /live       128 kbit/s MP3 with a 64 KiB burst
    //   /slow.mp3, /slow       the same in real time from the first byte
    //   /live.ogg, /live.opus, /live.aac
    //                          Ogg Vorbis, Ogg Opus and ADTS AAC, 30 s looped
    //                          (an Ogg stream is only valid up to its first loop)
    //   /hls/play.m3u8         HTTP Live Streaming, AAC, 10 s
    //   /hls/play.m3u          the same playlist under a plain playlist's name
    //   /list.pls              a dead entry, then /live.mp3
    //   /station.ram           a dead entry, then /live
    //   /list.asx              /live.mp3
    //   /empty.pls             a playlist without entries
    // Anything else answers 404.
    LoopbackRadio();

    bool isReady() const { return m_server.isListening() && m_ready; }
    QString url(const QString& path) const { return m_server.url(path); }
    int requests(const QString& path) const { return m_server.requests(path); }
    IcecastServer& server() { return m_server; }

    // An address on 127.0.0.1 where nothing listens.
    static QString refusedUrl(const QString& path);

private:
    IcecastServer m_server;
    bool m_ready = false;
};
