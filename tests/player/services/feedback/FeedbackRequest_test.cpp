/*
 * Checks, without a window or a network, how feedback texts become request URLs and how an edit is
 * cut to a byte limit. The URL tests run tables of inputs through the two builders and compare the
 * whole result, where no value means there is nothing to send. The last test gives fitChange() a
 * text before and after an insertion and checks what is kept and where the cursor ends up.
 */
#include "player/services/feedback/FeedbackRequest.h"
#include "player/services/feedback/InputLimit.h"

#include <gtest/gtest.h>

namespace {

const QString Home = QStringLiteral("http://www.ondalo.cn");

struct ReportCase {
    const char* what;
    QString contact;
    QString report;
    // Empty when the builder must refuse, which depends on the report alone: the refused rows have
    // a contact filled in.
    std::optional<QByteArray> url;
};

struct RecommendationCase {
    const char* what;
    QString contact;
    StationSuggestion station;
    std::optional<QByteArray> url;
};

} // namespace

TEST(FeedbackRequest, ProblemReportUrl)
{
    // Trimming comes before encoding, so outer blanks and breaks vanish while an inner blank
    // becomes %20. Both kinds of line break end up as one %0D%0A: "a\nb\r\nc" gives
    // a%0D%0Ab%0D%0Ac, without a doubled CR.
    const ReportCase cases[] = {
        {"Chinese as percent-encoded GB18030 bytes, blank as %20", QStringLiteral("张三"),
         QStringLiteral("声音很小 中文"),
         QByteArray("http://www.ondalo.cn/Ondalo/userwt.php?username=%D5%C5%C8%FD"
                    "&info=%C9%F9%D2%F4%BA%DC%D0%A1%20%D6%D0%CE%C4")},
        {"a line break travels as CR LF, whether typed as LF or CR LF", QString(),
         QStringLiteral("a\nb\r\nc"), QByteArray("http://www.ondalo.cn/Ondalo/userwt.php?username=&info=a%0D%0Ab%0D%0Ac")},
        {"both texts trimmed of blanks, tabs and line breaks at their ends", QStringLiteral(" \tqq:20020307\n"),
         QStringLiteral("\n  x y \r\n\t"), QByteArray("http://www.ondalo.cn/Ondalo/userwt.php?username=qq%3A20020307&info=x%20y")},
        {"the unreserved set passes, +, /, ~, comma and & are encoded", QStringLiteral("a.b-c_d*e@f.com"),
         QStringLiteral("1+1/2~,&=?"),
         QByteArray("http://www.ondalo.cn/Ondalo/userwt.php?username=a.b-c_d*e@f.com&info=1%2B1%2F2%7E%2C%26%3D%3F")},
        {"the euro sign as in the Chinese code page", QString(), QStringLiteral("€"),
         QByteArray("http://www.ondalo.cn/Ondalo/userwt.php?username=&info=%A2%E3")},
        {"a report of only blanks and line breaks is nothing to send", QStringLiteral("me"),
         QStringLiteral(" \n\r\n \t\n"), std::nullopt},
        {"an empty report is nothing to send", QStringLiteral("me"), QString(), std::nullopt},
    };
    for (const ReportCase& c : cases)
        EXPECT_EQ(c.url, FeedbackRequest::problemReport(Home, c.contact, c.report)) << c.what;
}

TEST(FeedbackRequest, StationRecommendationUrl)
{
    // The suggestion lists name, stream, guide, but the stream goes out last. Empty fields keep
    // their commas, so a stream alone starts with %2C%2C. A name of just "," gives three: its own
    // and the two separators. Whether there is anything to send is decided by the trimmed fields,
    // not by the joined text, which always has commas.
    const RecommendationCase cases[] = {
        {"name, programme guide, stream: joined by commas, encoded as a whole", QStringLiteral("me@x.cn"),
         {QStringLiteral("音乐台"), QStringLiteral("mms://a.cn/live"), QStringLiteral("http://a.cn/g.htm")},
         QByteArray("http://www.ondalo.cn/Ondalo/userdt.php?username=me@x.cn"
                    "&info=%D2%F4%C0%D6%CC%A8%2Chttp%3A%2F%2Fa.cn%2Fg.htm%2Cmms%3A%2F%2Fa.cn%2Flive")},
        {"only the stream", QString(), {QString(), QStringLiteral("http://s/1.asx"), QString()},
         QByteArray("http://www.ondalo.cn/Ondalo/userdt.php?username=&info=%2C%2Chttp%3A%2F%2Fs%2F1.asx")},
        {"each field trimmed before joining", QStringLiteral(" qq "),
         {QStringLiteral(" 电台 "), QStringLiteral("\tu "), QStringLiteral(" g\t")},
         QByteArray("http://www.ondalo.cn/Ondalo/userdt.php?username=qq&info=%B5%E7%CC%A8%2Cg%2Cu")},
        {"a lone comma in a field is sent", QString(), {QStringLiteral(","), QString(), QString()},
         QByteArray("http://www.ondalo.cn/Ondalo/userdt.php?username=&info=%2C%2C%2C")},
        {"three blank fields are nothing to send", QStringLiteral("me"),
         {QStringLiteral("  "), QStringLiteral("\t"), QString()}, std::nullopt},
    };
    for (const RecommendationCase& c : cases)
        EXPECT_EQ(c.url, FeedbackRequest::stationRecommendation(Home, c.contact, c.station)) << c.what;
}

TEST(InputLimit, InsertionsAreCutWhereTheyWereMade)
{
    using InputLimit::LineBreaks;
    struct Case {
        const char* what;
        QString before;
        QString after;
        std::size_t maxBytes;
        LineBreaks breaks;
        QString text;
        // Where the cursor belongs after a cut, counted in characters: the end of the part of the
        // insertion that was kept. Rows without a cut hold 0, which is not compared.
        int cursor;
        bool cut;
    };
    // The old text round the change is kept whole and the insertion gets the bytes left over. In
    // the second row x and y use 2 of 5, so "abc" of "abcdef" stays and the cursor is at 4. In the
    // last row the selected "12" is gone, a and b use 2 of 4, and "XY" fits. Three Chinese
    // characters need 6 bytes; with 5 allowed two stay and one byte is left unused.
    const Case cases[] = {
        {"within the limit nothing changes", QStringLiteral("ab"), QStringLiteral("abc"), 3, LineBreaks::Lf,
         QStringLiteral("abc"), 0, false},
        {"a paste in the middle keeps what fits and all that was there", QStringLiteral("xy"),
         QStringLiteral("xabcdefy"), 5, LineBreaks::Lf, QStringLiteral("xabcy"), 4, true},
        {"typing into a full text is refused", QStringLiteral("abcde"), QStringLiteral("abXcde"), 5, LineBreaks::Lf,
         QStringLiteral("abcde"), 2, true},
        {"a Chinese character counts two bytes and is never halved", QString(), QStringLiteral("中文字"), 5,
         LineBreaks::Lf, QStringLiteral("中文"), 2, true},
        {"a line break counts two bytes when it travels as CR LF", QStringLiteral("abc"), QStringLiteral("abc\nd"), 4,
         LineBreaks::CrLf, QStringLiteral("abc"), 3, true},
        {"the same line break fits when counted as typed", QStringLiteral("abc"), QStringLiteral("abc\nd"), 5,
         LineBreaks::Lf, QStringLiteral("abc\nd"), 0, false},
        {"a pasted text replacing a selection", QStringLiteral("a12b"), QStringLiteral("aXYZWb"), 4, LineBreaks::Lf,
         QStringLiteral("aXYb"), 3, true},
    };
    for (const Case& c : cases) {
        const InputLimit::Fitted fitted = InputLimit::fitChange(c.before, c.after, c.maxBytes, c.breaks);
        EXPECT_EQ(c.text, fitted.text) << c.what;
        EXPECT_EQ(c.cut, fitted.cut) << c.what;
        // The cursor has a meaning only after a cut; otherwise the text stands as it was entered
        // and there is no reason to move it.
        if (c.cut) {
            EXPECT_EQ(c.cursor, fitted.cursor) << c.what;
        }
    }
}
