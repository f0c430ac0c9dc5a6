#pragma once
// A few seconds of generated audio, encoded, for loopback streams.

#include <QByteArray>
#include <QMap>
#include <QString>

// A sine tone as constant-bit-rate MP3 frames (44.1 kHz stereo); empty when
// the encoder is missing. Frames loop seamlessly when the bytes repeat.
QByteArray generateMp3(int seconds, int bitRateKbps = 128);

// A sine tone at 48 kHz stereo through encoder, a gst-launch fragment such
// as "vorbisenc ! oggmux"; empty when it cannot be made.
QByteArray generateAudio(const QString& encoder, int seconds);

// An HTTP Live Streaming presentation of AAC in MPEG-TS: file name to bytes,
// "play.m3u8" and its segments (about two seconds each); empty on failure.
QMap<QString, QByteArray> generateHls(int seconds);
