/*
 * Steps a banner rotation by hand through tick() and checks which page it shows, whether it
 * fetches and how long its timer is set for. The rotation reaches the outside through two
 * callbacks, one asking for a list and one showing a page; the tests script the first and record
 * the second. A tick shows the next page held, or asks for a list when none is left, and the
 * answer then shows the first page itself. An answer without a value keeps the old pages, while an
 * empty list replaces them. No test runs an event loop, so the timer does not fire on its own.
 */
#include "player/services/banner/BannerList.h"
#include "player/services/banner/BannerRotation.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>

using namespace std::chrono_literals;
using Entries = std::vector<std::string>;
using Fetched = std::optional<Entries>;

namespace {

// A rotation whose list fetches answer from a script and whose pages are recorded.
class RotationTest : public ::testing::Test {
protected:
    // Builds and starts a new rotation. A second call destroys the one before, so a reference from
    // an earlier call must not be used any more; the script and the records stay until the test
    // resets them.
    BannerRotation& rotation(std::chrono::milliseconds firstDelay = 180000ms)
    {
        m_rotation = std::make_unique<BannerRotation>(
            [this](const BannerRotation::ListReady& ready) {
                ++fetches;
                // With the script used up, a fetch counts as failed.
                if (answers.empty())
                    return ready(Fetched());
                Fetched answer = answers.front();
                answers.pop_front();
                // Answers from within the fetch call, so a tick has had its full effect when it
                // returns. The answer is taken off the queue first, so that a further fetch would
                // get the next one.
                ready(answer);
            },
            [this](const QUrl& url) { shown.push_back(url.toString()); }, firstDelay);
        m_rotation->start();
        return *m_rotation;
    }

    // One answer for each fetch, in order.
    std::deque<Fetched> answers;
    int fetches = 0;
    std::vector<QString> shown;

private:
    // Declared last and so destroyed first, while the members its callbacks use still exist.
    std::unique_ptr<BannerRotation> m_rotation;
};

const char* const TwoSections = "[http://h/P1]\r\na=10\r\nb=20\r\n[http://h/P2]\r\nc=30\r\n";

} // namespace

TEST_F(RotationTest, ShowsEachPageForItsTimeAndFetchesAgainAfterTheLast)
{
    // The first answer serves the first tick, the second the fourth tick, which finds all three
    // pages shown.
    answers = {BannerList::readEntries(TwoSections), BannerList::readEntries(TwoSections)};
    BannerRotation& banner = rotation();
    EXPECT_TRUE(banner.timerActive());
    EXPECT_EQ(180000, banner.timerInterval()) << "the first tick comes three minutes after the start";
    EXPECT_EQ(0, fetches);

    struct Step {
        const char* page;
        int interval;
        int fetches;
    };
    // Seconds become milliseconds: a=10 gives 10000. The fourth step starts over at the first
    // page, and the fetch count goes from 1 to 2.
    const Step steps[] = {
        {"http://h/P1a", 10000, 1},
        {"http://h/P1b", 20000, 1},
        {"http://h/P2c", 30000, 1},
        {"http://h/P1a", 10000, 2},
    };
    for (const Step& step : steps) {
        banner.tick();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(QString::fromLatin1(step.page), shown.back());
        EXPECT_EQ(step.interval, banner.timerInterval()) << step.page;
        EXPECT_TRUE(banner.timerActive()) << step.page;
        EXPECT_EQ(step.fetches, fetches) << step.page;
    }
    EXPECT_EQ(4u, shown.size());
}

TEST_F(RotationTest, TheFirstDelayIsGiven)
{
    BannerRotation& banner = rotation(25ms);
    EXPECT_EQ(25, banner.timerInterval());
    EXPECT_TRUE(banner.timerActive());
}

TEST_F(RotationTest, DisplayTimesBecomeTimerIntervals)
{
    struct Case {
        const char* value;
        int interval;
        bool running;
    };
    // A missing or unusable time means 300 seconds. 3000000 seconds would be 3,000,000,000 ms,
    // more than an int holds, so the interval stops at INT_MAX.
    const Case cases[] = {
        {"45", 45000, true},
        {"", 300000, true},
        {"soon", 300000, true},
        {"-3", 300000, true},
        {"0", 0, false}, // the page stays: the rotation stops there
        {"3000000", INT_MAX, true},
    };
    for (const Case& c : cases) {
        // The second key makes sure that p is not the last page, so a stopped timer can come from
        // p's time alone.
        answers = {BannerList::readEntries(std::string("[http://h/]\r\np=") + c.value + "\r\nq=1\r\n")};
        shown.clear();
        BannerRotation& banner = rotation();
        banner.tick();
        ASSERT_EQ(1u, shown.size()) << c.value;
        EXPECT_EQ(QStringLiteral("http://h/p"), shown.back());
        EXPECT_EQ(c.interval, banner.timerInterval()) << c.value;
        EXPECT_EQ(c.running, banner.timerActive()) << c.value;
    }
}

TEST_F(RotationTest, WithoutPagesTheBannerStaysStill)
{
    // The last case does have entries, but none with an address that may be shown, and must end
    // like an empty list.
    const std::pair<const char*, Fetched> cases[] = {
        {"no list", Fetched()},
        {"a list without keys", Entries()},
        {"only other schemes", BannerList::readEntries("[file:///etc/]\r\npasswd=5\r\n[javascript:]\r\nalert(1)=5\r\n")},
    };
    for (const auto& [what, answer] : cases) {
        answers = {answer};
        fetches = 0;
        shown.clear();
        BannerRotation& banner = rotation();
        banner.tick();
        EXPECT_TRUE(shown.empty()) << what;
        EXPECT_FALSE(banner.timerActive()) << what << ": still for the rest of the run";
        // The tick that finds no pages does not ask again.
        EXPECT_EQ(1, fetches) << what;
    }
}

TEST_F(RotationTest, AFailedLaterFetchShowsTheOldPagesAgain)
{
    answers = {BannerList::readEntries("[http://h/]\r\na=10\r\nb=20\r\n"), Fetched()};
    BannerRotation& banner = rotation();
    banner.tick();
    banner.tick();
    banner.tick(); // the fetch fails
    EXPECT_EQ(2, fetches);
    // The third tick goes back to the first page of the list already held.
    EXPECT_EQ((std::vector<QString>{QStringLiteral("http://h/a"), QStringLiteral("http://h/b"), QStringLiteral("http://h/a")}),
              shown);
    EXPECT_EQ(10000, banner.timerInterval());
    EXPECT_TRUE(banner.timerActive());
}

TEST_F(RotationTest, ALaterListWithoutKeysStopsOnThePageShown)
{
    answers = {BannerList::readEntries("[http://h/]\r\na=10\r\n"), Entries()};
    BannerRotation& banner = rotation();
    banner.tick();
    // Unlike a failed fetch, an empty list is a valid answer: it replaces the entries, and as no
    // other page is shown, the last one stays.
    banner.tick();
    EXPECT_EQ(std::vector<QString>{QStringLiteral("http://h/a")}, shown);
    EXPECT_FALSE(banner.timerActive());
    EXPECT_TRUE(banner.entries().empty());
}

TEST_F(RotationTest, PagesOfOtherSchemesAreSkipped)
{
    answers = {BannerList::readEntries("[file:///etc/]\r\npasswd=5\r\n"
                                       "[http://h/]\r\na=10\r\n"
                                       "[javascript:]\r\nalert(1)=5\r\n"
                                       "[data:text/html,]\r\nx=5\r\n"
                                       "[HTTPS://h/]\r\nb=20\r\n"
                                       "[ftp://h/]\r\nf=5\r\n"
                                       "[http://]\r\n/nohost=5\r\n")};
    BannerRotation& banner = rotation();
    banner.tick();
    banner.tick();
    // The entries are already filtered when kept and retain their spelling; the shown address has
    // passed through QUrl, which turns HTTPS into lower case.
    EXPECT_EQ((std::vector<std::string>{"10,http://h/a", "20,HTTPS://h/b"}), banner.entries());
    EXPECT_EQ((std::vector<QString>{QStringLiteral("http://h/a"), QStringLiteral("https://h/b")}), shown);
}

// Does without the fixture, whose fetches answer at once; here the answer is held back and given
// by hand.
TEST(BannerRotation, ATickWhileTheListIsOnItsWayStartsNoSecondFetchAndTheAnswerShowsThePage)
{
    int fetches = 0;
    BannerRotation::ListReady pending;
    std::vector<QString> shown;
    // Held by pointer so that the test can destroy it while a fetch is still open.
    auto banner = std::make_unique<BannerRotation>(
        [&](BannerRotation::ListReady ready) {
            ++fetches;
            pending = std::move(ready);
        },
        [&](const QUrl& url) { shown.push_back(url.toString()); });
    banner->tick();
    banner->tick();
    EXPECT_EQ(1, fetches);
    EXPECT_TRUE(banner->isFetching());
    EXPECT_TRUE(shown.empty());

    // The answer shows the first page without another tick.
    pending(BannerList::readEntries(TwoSections));
    EXPECT_FALSE(banner->isFetching());
    EXPECT_EQ(std::vector<QString>{QStringLiteral("http://h/P1a")}, shown);
    EXPECT_EQ(10000, banner->timerInterval());

    // An answer that comes after the rotation is gone is dropped.
    banner->tick();
    banner->tick();
    banner->tick(); // the list is over: fetches again
    ASSERT_EQ(2, fetches);
    // Moved out so that the callback outlives the rotation; calling it afterwards must not reach
    // the destroyed object.
    BannerRotation::ListReady late = std::move(pending);
    banner.reset();
    late(BannerList::readEntries(TwoSections));
    // P1a, P1b and P2c; the late answer adds none.
    EXPECT_EQ(3u, shown.size());
}
