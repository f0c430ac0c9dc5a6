// The URL made of an address where it enters playback, beside the text it
// was given as.

#include "platform/media/StreamAddress.h"

#include <gtest/gtest.h>

TEST(StreamAddressTest, TheUrlIsMadeOnceAndTheTextStaysAsGiven)
{
    const struct {
        const char* given;
        QUrl url;
    } cases[] = {
        {" http://h.cn/a.mp3\t", QUrl(QStringLiteral("http://h.cn/a.mp3"))},
        // The URL spells the scheme in lower case; the text keeps it.
        {"MMS://h.cn/live", QUrl(QStringLiteral("mms://h.cn/live"))},
        {"/home/用户/晚间.pls", QUrl::fromLocalFile(QStringLiteral("/home/用户/晚间.pls"))},
        {"www.h.cn/live", QUrl(QStringLiteral("http://www.h.cn/live"))},
        {"", QUrl()},
        {"   ", QUrl()},
    };
    for (const auto& c : cases) {
        const StreamAddress address(QString::fromUtf8(c.given));
        EXPECT_EQ(QString::fromUtf8(c.given), address.text) << c.given;
        EXPECT_EQ(c.url, address.url) << c.given << " gave " << address.url.toString().toStdString();
    }
}
