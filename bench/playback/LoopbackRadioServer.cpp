// The loopback radio as a program of its own, for the scripts in bench/ that
// drive the built player: prints the address of its endless MP3 stream
// (128 kbit/s, an Icecast-style burst on connection) and serves until it is
// ended by a signal.

#include "tests/player/playback/support/LoopbackRadio.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    LoopbackRadio radio;
    if (!radio.isReady()) {
        std::fprintf(stderr, "the loopback radio cannot listen\n");
        return 1;
    }
    std::printf("%s\n", radio.url(QStringLiteral("/live.mp3")).toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
