#pragma once
// How the HTTP requests of a stream reach the server: straight, through the
// desktop's proxy settings, or through one HTTP proxy the user named.

#include <QString>

struct MediaProxy {
    enum class Mode {
        Direct, // straight to the server, whatever the desktop says
        System, // the desktop's settings: http_proxy and the like, or its own
        Given   // the HTTP proxy at host:port
    };

    Mode mode = Mode::System;
    QString host;
    qint64 port = 0; // as stored or typed: any number until checked

    // False for a Given proxy without a host or with a port outside 1 to 65535.
    bool isValid() const { return problem().isEmpty(); }
    // Why the proxy cannot be used, a sentence for the user; empty when valid.
    QString problem() const;
    // "http://host:port" of a valid Given proxy (IPv6 hosts in brackets);
    // empty otherwise.
    QString uri() const;

    static MediaProxy direct() { return {Mode::Direct, {}, 0}; }
    static MediaProxy system() { return {Mode::System, {}, 0}; }
    static MediaProxy given(const QString& host, qint64 port) { return {Mode::Given, host, port}; }

    bool operator==(const MediaProxy& other) const
    {
        return mode == other.mode && host == other.host && port == other.port;
    }
    bool operator!=(const MediaProxy& other) const { return !(*this == other); }
};
