/*
 * Checks how a stream address and a station's play type choose between the two players. Each row
 * pairs them with the expected result, and one loop hands the rows to choosePlayer. A nonzero play
 * type decides alone; with 0 the address is searched for extensions, then protocols, then a dot
 * after the last slash.
 */
#include "player/playback/PlaybackMonitor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// why goes into the failure message beside the address, so a broken row can be told apart inside
// the single loop.
struct ChoiceCase {
    const char* why;
    std::string url;
    std::int32_t playType;
    std::int32_t expected;
};

// The extension search looks up the address's last three characters inside a blank-separated list.
// So "program" matches through "ram", "a .r" through " .r", which spans a blank between two
// entries, and ".mpeg" through "peg". "a.RAM" matches nothing and falls to the dot rule, which
// gives Windows Media.
const ChoiceCase ChoiceCases[] = {
    // The station's play format wins over everything.
    {"play type 2 plays a .ram address with Windows Media", "http://h.cn/a.ram", 2, WindowsMediaPlayer},
    {"play type 1 plays an .mp3 address with RealAudio", "http://h.cn/a.mp3", 1, RealAudioPlayer},
    {"an unknown play type is returned unchanged", "http://h.cn/a.mp3", 7, 7},
    {"a negative play type is returned unchanged", "http://h.cn/a.ram", -1, -1},
    // The first list: .ram .rm .ra .pls.
    {".ram", "http://h.cn/a.ram", 0, RealAudioPlayer},
    {".rm", "http://h.cn/a.rm", 0, RealAudioPlayer},
    {".ra", "http://h.cn/a.ra", 0, RealAudioPlayer},
    {".pls", "http://h.cn/list.pls", 0, RealAudioPlayer},
    {"a path ending in ram without a dot", "http://h.cn/program", 0, RealAudioPlayer},
    {"a tail with a blank is found across the list's blanks", "http://h.cn/a .r", 0, RealAudioPlayer},
    // The second list, and mms:.
    {".asx", "http://h.cn/a.asx", 0, WindowsMediaPlayer},
    {".wma", "http://h.cn/a.wma", 0, WindowsMediaPlayer},
    {".mp3", "http://h.cn/a.mp3", 0, WindowsMediaPlayer},
    {".m3u", "http://h.cn/a.m3u", 0, WindowsMediaPlayer},
    {".au", "http://h.cn/a.au", 0, WindowsMediaPlayer},
    {"the last three letters of .mpeg", "http://h.cn/a.mpeg", 0, WindowsMediaPlayer},
    {"mms: with no extension", "mms://h.cn/live", 0, WindowsMediaPlayer},
    // Extensions before protocols.
    {"rtsp with .asf", "rtsp://h.cn/a.asf", 0, WindowsMediaPlayer},
    {"mms with .rm", "mms://h.cn/a.rm", 0, RealAudioPlayer},
    // Protocols.
    {"rtsp: with no extension", "rtsp://h.cn/live", 0, RealAudioPlayer},
    {"pnm: with no extension", "pnm://h.cn/live", 0, RealAudioPlayer},
    // The part after the last slash.
    {"a last part without a dot", "http://h.cn/live", 0, RealAudioPlayer},
    {"a last part with a dot", "http://h.cn/live.php", 0, WindowsMediaPlayer},
    {"a host name with a dot", "http://www.h.cn", 0, WindowsMediaPlayer},
    {"a host name without a dot", "http://radio", 0, RealAudioPlayer},
    {"the searches are case-sensitive: .RAM", "http://h.cn/a.RAM", 0, WindowsMediaPlayer},
    {"upper-case path without a dot", "HTTP://H.CN/LIVE", 0, RealAudioPlayer},
    {"no slash at all, with a dot", "a.b", 0, WindowsMediaPlayer},
    // Addresses shorter than three characters: the whole address is the tail.
    {"an empty address occurs in the first list", "", 0, RealAudioPlayer},
    {"two characters found in the first list", "ra", 0, RealAudioPlayer},
    {"two characters found nowhere, no dot", "xy", 0, RealAudioPlayer},
    {"two characters found nowhere, with a dot", "x.", 0, WindowsMediaPlayer},
};

} // namespace

TEST(ChoosePlayer, FollowsTheRulesInOrder)
{
    // A failed row does not end the loop, because EXPECT_EQ carries on, so one run reports each
    // rule that broke.
    for (const ChoiceCase& c : ChoiceCases)
        EXPECT_EQ(c.expected, choosePlayer(QString::fromStdString(c.url), c.playType)) << c.why << ": \"" << c.url << "\"";
}
