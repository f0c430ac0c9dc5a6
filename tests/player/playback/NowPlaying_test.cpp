// The now-playing model alone: a catalogue in a temporary folder, fake
// engines and timers, and its signals as the views would see them.

#include "player/playback/NowPlaying.h"

#include "common/StationCatalogue.h"
#include "platform/Gb18030Codec.h"
#include "tests/player/playback/support/FakePlaybackTimer.h"
#include "tests/player/playback/support/FakePlayerFactory.h"
#include "tests/player/playback/support/TestText.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using State = MediaEngine::State;

const QString AppTitle = QStringLiteral("云雀星网络收音机");

// Runs the model on a real catalogue in a temporary folder, with engines and timers that act only
// when told to. The signals land in plain members, so a case can compare the last text a view
// would have been given.
class NowPlayingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three records differ where it matters: Jazz names its play type, the second leaves
        // the choice to its address, and Silent has no address to open. Names are stored as
        // GB18030 bytes, so the Chinese one is encoded here and again when a case plays it; "Jazz"
        // is the same in both encodings.
        writeRecords({{"Jazz", "http://jazz/live", 2, "http://jazz/guide"},
                      {Gb18030Codec::fromUnicode(QStringLiteral("中国之声")), "http://cnr/zgzs.mp3", 0, ""},
                      {"Silent", "", 0, ""}});
        // The number is the depth in the tree; the prefix marks groups with 0/ and stations with
        // 1/, and findByText takes the text without it. The Chinese station has a record but no
        // node, so it is played by name only.
        catalogue.load({{0, "0/Top"}, {1, "1/Jazz"}, {1, "1/Silent"}, {1, "0/Group"}});
        model.createPlayers(factory, std::make_unique<FakePlaybackTimer>(), std::make_unique<FakePlaybackTimer>(),
                            std::make_unique<FakePlaybackTimer>());
        // Each text keeps only the latest emission, while started collects names until a case
        // clears it.
        QObject::connect(&model, &NowPlaying::statusMessage, [this](const QString& text) { status = text; });
        QObject::connect(&model, &NowPlaying::toolTipChanged, [this](const QString& text) { toolTip = text; });
        QObject::connect(&model, &NowPlaying::trayHintChanged, [this](const QString& text) { trayHint = text; });
        QObject::connect(&model, &NowPlaying::stationStarted, [this](const std::string& name) { started.push_back(name); });
    }

    // Replaces the record file and leaves the loaded tree alone. Calling it with an empty list
    // therefore takes a station's record away while its node remains, which the case of the
    // deleted station relies on.
    void writeRecords(const std::vector<StationRecord>& records)
    {
        StationRecordFile file(catalogue.recordFile(), StationRecordFile::Mode::Create);
        for (const StationRecord& record : records)
            file.appendRecord(record);
    }

    CatalogueNode* node(const char* text) { return catalogue.findByText(text); }
    // The engine the last stream went to.
    FakeMediaEngine& engineOf(const QString& url)
    {
        // Either pointer may be null, so it is tested before its address is read.
        for (FakeMediaEngine* engine : {factory.mediaEngine, factory.realEngine})
            if (engine && engine->url() == url)
                return *engine;
        // The function returns a reference and must name some engine, so the failure is recorded
        // here and the caller's own comparison then runs on the fallback.
        ADD_FAILURE() << "no engine opened " << url.toStdString();
        return *factory.mediaEngine;
    }

    // Members initialise in the order they are declared: the catalogue needs the folder's path and
    // the model needs the catalogue, so these lines cannot be reordered freely.
    TempDir folder;
    StationCatalogue catalogue{folder.path()};
    FakePlayerFactory factory;
    NowPlaying model{catalogue, AppTitle};
    QString status;
    QString toolTip;
    QString trayHint;
    std::vector<std::string> started;
};

} // namespace

TEST_F(NowPlayingTest, EveryWayToPlaySetsUpWhatPlaysAlike)
{
    // A named station shows its name and address in the tool tip and gets a leading blank in the
    // status. A typed address is its own name, so both texts show it once and without the blank.
    // labelsEmptied set to false means the labels are not looked at, not that they must hold text.
    const struct {
        const char* how;
        std::function<void(NowPlaying&)> play;
        QString name, url, toolTip, status;
        bool typed, labelsEmptied, joinsRecent;
    } cases[] = {
        {"a catalogue station", [](NowPlaying& m) { m.playStation(Gb18030Codec::fromUnicode(QStringLiteral("中国之声"))); },
         S("中国之声"), S("http://cnr/zgzs.mp3"), S("中国之声 http://cnr/zgzs.mp3"), S(" 中国之声"), false, false, true},
        {"a typed address", [](NowPlaying& m) { m.playAddress(S("http://typed/a.mp3")); }, S("http://typed/a.mp3"),
         S("http://typed/a.mp3"), S("http://typed/a.mp3"), S("http://typed/a.mp3"), true, true, false},
        {"a directory result", [](NowPlaying& m) { m.playDirectoryResult(S("Radio X"), S("http://x/a.mp3")); },
         S("Radio X"), S("http://x/a.mp3"), S("Radio X http://x/a.mp3"), S(" Radio X"), false, true, false},
    };
    for (const auto& c : cases) {
        // An earlier stream with a title comes first, so that a title left behind would show up as
        // a failure instead of passing as an empty start.
        model.playAddress(S("http://before/old.mp3"));
        factory.mediaEngine->enter(State::Playing);
        factory.mediaEngine->announceTitle(S("old title"));
        // Cleared only after the earlier stream was set up, so that joinsRecent counts nothing but
        // the signal of the case itself.
        started.clear();
        c.play(model);
        EXPECT_EQ(c.name, model.name()) << c.how;
        EXPECT_EQ(c.typed, model.isTypedAddress()) << c.how;
        EXPECT_EQ(c.url, model.url()) << c.how;
        EXPECT_EQ(S(""), model.streamTitle()) << c.how << ": the old stream's title goes with it";
        EXPECT_EQ(c.toolTip, toolTip) << c.how;
        EXPECT_EQ(c.status, status) << c.how;
        EXPECT_EQ(AppTitle + S("  【") + c.name + S("】"), trayHint) << c.how;
        EXPECT_EQ(c.joinsRecent, !started.empty()) << c.how;
        EXPECT_TRUE(model.canReplay()) << c.how;
        EXPECT_EQ(S("open ") + c.url, engineOf(c.url).calls.last()) << c.how;
        if (c.labelsEmptied) {
            EXPECT_EQ(S(""), model.bitRateText()) << c.how;
            EXPECT_EQ(S(""), model.positionText()) << c.how;
        }
    }
}

TEST_F(NowPlayingTest, AStationPlaysOnTheEngineOfItsRecordsPlayType)
{
    // "http://jazz/live" alone would go to RealAudio; its record says Windows Media.
    ASSERT_TRUE(model.playStation("Jazz"));
    EXPECT_EQ(S("open http://jazz/live"), factory.mediaCalls().last());
    // Only opens are counted, since other calls may reach that side without a stream being played
    // on it.
    EXPECT_TRUE(factory.realCalls().filter(S("open")).isEmpty());
    EXPECT_EQ(2, model.station().playType);
    // A typed address of the same look is chosen by the address alone.
    model.playAddress(S("http://jazz/live"));
    // With no play type to go by, the last part "live" matches no extension and has no dot, which
    // means RealAudio.
    EXPECT_EQ(S("open http://jazz/live"), factory.realCalls().last());
}

TEST_F(NowPlayingTest, PlayingFollowsTheEngineAndPauseKeepsWhatReplayPlays)
{
    QSignalSpy changes(&model, &NowPlaying::changed);
    model.playAddress(S("http://typed/a.mp3"));
    EXPECT_TRUE(model.isPlaying()) << "connecting counts as playing";
    factory.mediaEngine->enter(State::Playing);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(S("正在播放"), model.stateText());
    EXPECT_GT(changes.count(), 0);

    model.replay();
    // The count stays at the one open made by playAddress; comparing the last call alone would not
    // show a second open of the same address.
    EXPECT_EQ(1, factory.mediaCalls().filter(S("open")).size()) << "replay does nothing while a stream plays";

    model.pause();
    EXPECT_FALSE(model.isPlaying());
    EXPECT_TRUE(model.isPaused());
    EXPECT_TRUE(model.canReplay());
    // Replay after a pause ends the paused state and has the same address as the last one opened.
    model.replay();
    EXPECT_EQ(S("open http://typed/a.mp3"), factory.mediaCalls().last());
    EXPECT_FALSE(model.isPaused());

    model.stop();
    EXPECT_FALSE(model.isPlaying());
    EXPECT_FALSE(model.isPaused());
    model.pause();
    EXPECT_FALSE(model.isPaused()) << "nothing to pause once stopped";
}

TEST_F(NowPlayingTest, AFailedStreamIsNoLongerPlaying)
{
    model.playAddress(S("http://typed/a.mp3"));
    factory.mediaEngine->fail(MediaError::Kind::NotFound);
    EXPECT_FALSE(model.isPlaying());
    // This is the Windows Media wording, as .mp3 goes there; RealAudio words the same error
    // differently.
    EXPECT_EQ(S("请检查播放的网址是否正确。"), status);
}

TEST_F(NowPlayingTest, ReplayOfAStationDeletedSinceForgetsIt)
{
    // Sets what replay would play without starting it. The record is looked up when replay runs,
    // so the deletion in between is noticed only then, and the station is dropped.
    model.setReplayStation("Jazz");
    EXPECT_TRUE(model.canReplay());
    writeRecords({});
    model.replay();
    EXPECT_FALSE(model.canReplay());
    EXPECT_FALSE(model.isPlaying());
}

TEST_F(NowPlayingTest, ThePlayButtonPlaysTheSelectionOrTheStationItPlayedLast)
{
    // The spy is set up before the group is tried, so its first entry is the first change of the
    // button over both calls.
    QSignalSpy playEnabled(&model, &NowPlaying::playEnabledChanged);
    model.playSelected(node("Group"));
    EXPECT_TRUE(factory.mediaCalls().isEmpty()) << "a group plays nothing";
    EXPECT_TRUE(model.lastStationName().empty());

    model.playSelected(node("Jazz"));
    EXPECT_EQ("Jazz", model.lastStationName());
    EXPECT_EQ("http://jazz/live", model.lastStationUrl());
    ASSERT_FALSE(playEnabled.isEmpty());
    EXPECT_FALSE(playEnabled.first().first().toBool()) << "the button waits for the stream";
    // Exactly one name: the group before it announced no station.
    EXPECT_EQ(std::vector<std::string>{"Jazz"}, started);

    model.stop();
    model.playSelected(nullptr);
    EXPECT_EQ(S("open http://jazz/live"), factory.mediaCalls().last()) << "nothing selected: the last station again";

    model.stop();
    // Counted after the replay of Jazz, so that the comparison below covers the silent record
    // alone.
    const qsizetype opens = factory.mediaCalls().filter(S("open")).size();
    model.playSelected(node("Silent")); // a record without an address
    EXPECT_FALSE(model.canReplay());
    EXPECT_EQ(opens, factory.mediaCalls().filter(S("open")).size()) << "nothing plays";
}

TEST_F(NowPlayingTest, ATitleChangeRenamesWhatPlaysOnlyWhenItChanges)
{
    model.playStation("Jazz");
    factory.mediaEngine->enter(State::Playing);
    factory.mediaEngine->announceTitle(S("Song\tOne"));
    // The tab becomes a blank in the texts shown, while streamTitle() below still returns the
    // title as the engine gave it.
    EXPECT_EQ(S(" Jazz – Song One"), status);
    EXPECT_EQ(AppTitle + S("  【Jazz – Song One】"), trayHint);
    EXPECT_EQ(S("Song\tOne"), model.streamTitle());

    // A marker written straight into the captured text: any further statusMessage would overwrite
    // it.
    status = S("an error the status bar shows");
    factory.mediaEngine->announceTitle(S("Song\tOne"));
    EXPECT_EQ(S("an error the status bar shows"), status) << "the same title does not repaint";
}

// The window shows an opened address as it is; the desktop's media controls
// call it by the best name it has.
TEST_F(NowPlayingTest, AnOpenedAddressPlaysUnderTheBestNameItHas)
{
    // The name the stream announces comes first, put on one line. After that come the host without
    // its port, the file's name with percent signs decoded, and at last the address itself. Rows
    // without an announcement follow rows with one, so a name kept from the stream before would be
    // caught.
    const struct {
        const char* how;
        QString address;
        QString announced; // what the engine says the stream calls itself; empty: nothing
        QString name;
    } cases[] = {
        {"the list's title or the server's name", S("http://host.example:8000/list.pls"), S("云雀星之声"), S("云雀星之声")},
        {"the name on one line", S("http://host.example/live"), S(" Radio\tOne \n"), S("Radio One")},
        {"no name: the host", S("http://host.example:8000/list.pls"), S(""), S("host.example")},
        {"no name: the file's name", S("/home/u/音乐/早间.m3u"), S(""), S("早间.m3u")},
        {"a file address: its name", S("file:///home/u/a%20b.mp3"), S(""), S("a b.mp3")},
        {"neither host nor file", S("mms:live"), S(""), S("mms:live")},
    };
    for (const auto& c : cases) {
        model.playAddress(c.address);
        // An empty name is not announced here, because that is a case of its own, checked after
        // the loop.
        if (!c.announced.isEmpty())
            factory.mediaEngine->announceName(c.announced);
        EXPECT_EQ(c.name, model.mediaName()) << c.how;
        // Only mediaName() takes the better name; the window's texts keep the address as typed,
        // whatever was announced.
        EXPECT_EQ(c.address, model.name()) << c.how;
        EXPECT_EQ(c.address, status) << c.how;
        EXPECT_EQ(AppTitle + S("  【") + c.address + S("】"), trayHint) << c.how;
        EXPECT_EQ(c.address, toolTip) << c.how;
        EXPECT_EQ(c.address, model.url()) << c.how;
    }

    model.playAddress(S("http://host.example/live"));
    factory.mediaEngine->announceName(S("Radio One"));
    factory.mediaEngine->announceName(S(""));
    EXPECT_EQ(S("Radio One"), model.mediaName()) << "a reopening that has not heard the name yet keeps it";
}

TEST_F(NowPlayingTest, StationsKeepTheirOwnNamesWhateverTheStreamCallsItself)
{
    // Unlike a typed address, a catalogue station or directory result brings a name of its own,
    // and the announced one changes neither name() nor mediaName().
    model.playStation("Jazz");
    factory.mediaEngine->announceName(S("Smooth FM"));
    EXPECT_EQ(S("Jazz"), model.name());
    EXPECT_EQ(S("Jazz"), model.mediaName());
    EXPECT_EQ(S(" Jazz"), status);
    model.playDirectoryResult(S("Radio X"), S("http://x/a.pls"));
    factory.mediaEngine->announceName(S("X server"));
    EXPECT_EQ(S("Radio X"), model.name());
    EXPECT_EQ(S("Radio X"), model.mediaName());
}

TEST_F(NowPlayingTest, StepsOnlyFromAStationAndOnlyToOneThatPlays)
{
    // Top holds Jazz, Silent (a record without an address) and a group.
    EXPECT_FALSE(model.canStep()) << "nothing played";
    model.playStation("Jazz");
    EXPECT_TRUE(model.canStep());
    const qsizetype opens = factory.mediaCalls().filter(S("open")).size();
    // Stepping wraps round within the group. From Jazz it passes Silent, which has no address, and
    // the inner group, and meets Jazz again; that counts as no step, so nothing is reopened.
    EXPECT_FALSE(model.stepStation(+1)) << "round the group, Silent passed by, back at Jazz";
    EXPECT_EQ(opens, factory.mediaCalls().filter(S("open")).size());
    model.playAddress(S("http://typed/a.mp3"));
    EXPECT_FALSE(model.canStep()) << "an address is no station of a group";
    // Refused without touching the stream: the typed address is still the last one opened.
    EXPECT_FALSE(model.stepStation(-1));
    EXPECT_EQ(S("open http://typed/a.mp3"), factory.mediaCalls().last());
}
