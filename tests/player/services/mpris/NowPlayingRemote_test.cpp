// What the media controls are told of what plays, from the now-playing
// model alone: the station's own picture and the stepping.

#include "player/NowPlayingRemote.h"

#include "common/StationCatalogue.h"
#include "player/playback/NowPlaying.h"
#include "tests/player/playback/support/FakePlaybackTimer.h"
#include "tests/player/playback/support/FakePlayerFactory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The remote works here without a main window: the first three entries of its Window are left
// empty and the last looks up pictures. The members build on one another in the order declared,
// folder, catalogue, model, remote, and that order has to stay.
class NowPlayingRemoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The inner block closes the record file before the catalogue is loaded.
            StationRecordFile records(catalogue.recordFile(), StationRecordFile::Mode::Create);
            records.appendRecord({"Pictured", "http://pictured/live", 0, ""});
            records.appendRecord({"Plain", "http://plain/live", 0, ""});
        }
        catalogue.load({{0, "0/Top"}, {1, "1/Pictured"}, {1, "1/Plain"}});
        model.createPlayers(factory, std::make_unique<FakePlaybackTimer>(), std::make_unique<FakePlaybackTimer>(),
                            std::make_unique<FakePlaybackTimer>());
    }

    TempDir folder;
    StationCatalogue catalogue{folder.path()};
    FakePlayerFactory factory;
    NowPlaying model{catalogue, QStringLiteral("云雀星网络收音机")};
    // Only these two addresses have pictures of their own.
    NowPlayingRemote remote{model, NowPlayingRemote::Window{{}, {}, {}, [](const QString& url) {
                                return url == QLatin1String("http://pictured/live") || url == QLatin1String("http://dir/live")
                                    ? QStringLiteral("file:///cache/") + QUrl(url).host() + QStringLiteral(".png")
                                    : QString();
                            }}};
};

} // namespace

TEST_F(NowPlayingRemoteTest, AStationsOwnPictureIsTheArtOfWhatPlays)
{
    const struct {
        const char* how;
        std::function<void()> play;
        QString picture;
    } cases[] = {
        {"a catalogue station with a picture", [&] { model.playStation("Pictured"); }, QStringLiteral("file:///cache/pictured.png")},
        {"a catalogue station without", [&] { model.playStation("Plain"); }, QString()},
        {"a directory result with a picture", [&] { model.playDirectoryResult(QStringLiteral("Dir"), QStringLiteral("http://dir/live")); },
         QStringLiteral("file:///cache/dir.png")},
        {"an opened address, even one a station plays", [&] { model.playAddress(QStringLiteral("http://pictured/live")); },
         QString()},
    };
    // Nothing is stopped between the cases, so a picture left over from the one before would show:
    // Plain must clear the picture of Pictured. The last case uses the address of Pictured and
    // still expects none, since how playback was started decides, not the address.
    for (const auto& c : cases) {
        c.play();
        EXPECT_EQ(c.picture, remote.remoteState().pictureUrl) << c.how;
    }
}

TEST_F(NowPlayingRemoteTest, StepsFromTheStationAndSaysWhenItCan)
{
    EXPECT_FALSE(remote.remoteState().canStep);
    model.playStation("Pictured");
    EXPECT_TRUE(remote.remoteState().canStep);
    // The group has two stations, so one step from Pictured gives Plain and a second wraps back to
    // Pictured.
    remote.stepStation(+1);
    EXPECT_EQ(QStringLiteral("Plain"), remote.remoteState().stationName);
    remote.stepStation(+1);
    EXPECT_EQ(QStringLiteral("Pictured"), remote.remoteState().stationName) << "wrapped";
    model.playDirectoryResult(QStringLiteral("Dir"), QStringLiteral("http://dir/live"));
    EXPECT_FALSE(remote.remoteState().canStep) << "a directory result is no station of the catalogue";
}
