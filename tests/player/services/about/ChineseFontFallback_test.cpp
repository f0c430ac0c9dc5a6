#include "player/services/about/ChineseFontFallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using Style = ChineseFontFallback::Style;

// The name ends up in the generated test's name, so GoogleTest needs it unique and made of
// letters, digits or underscores; free wording belongs in what, which is printed on failure.
struct FallbackCase {
    const char* name; // of the test case
    const char* what;
    // The order matters: families that rank alike are expected back in it.
    QStringList installed; // Chinese families, in database order
    Style style;
    QStringList expected;
};

class FallbackTable : public ::testing::TestWithParam<FallbackCase> {};

} // namespace

TEST_P(FallbackTable, ChoosesTheNearestInstalledFontsInOrder)
{
    const FallbackCase& c = GetParam();
    EXPECT_EQ(c.expected, ChineseFontFallback(c.installed).familiesFor(c.style)) << c.what;
}

// Each row expects all its installed families back, reordered and in the database's spelling. In
// KaiThenSansThenOthers, the Kai font moves from fourth place to first and the sans from third to
// second, while the two remaining families follow in the order they came.
INSTANTIATE_TEST_SUITE_P(
    Cases, FallbackTable,
    ::testing::Values(
        FallbackCase{"OnlySansForSong", "only a sans font: both styles use it",
                     {QStringLiteral("WenQuanYi Micro Hei")},
                     Style::Song,
                     {QStringLiteral("WenQuanYi Micro Hei")}},
        FallbackCase{"OnlySansForKai", "only a sans font, Kai", {QStringLiteral("WenQuanYi Micro Hei")}, Style::Kai,
                     {QStringLiteral("WenQuanYi Micro Hei")}},
        FallbackCase{"NoChineseFont", "nothing Chinese installed", {}, Style::Song, {}},
        FallbackCase{"SongByLikeness", "the design font comes first under its Latin name, same-style fonts by likeness",
                     {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei")},
                     Style::Song,
                     {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")}},
        FallbackCase{"KaiThenSansThenOthers", "Kai fonts before the common sans, other styles last in database order",
                     {QStringLiteral("AR PL UMing CN"), QStringLiteral("Some Chinese Font"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UKai CN")},
                     Style::Kai,
                     {QStringLiteral("AR PL UKai CN"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("Some Chinese Font")}},
        FallbackCase{"SongIsNoKai", "a Song font does not stand in for Kai before the sans fonts",
                     {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("WenQuanYi Micro Hei")},
                     Style::Kai,
                     {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL SungtiL GB")}},
        FallbackCase{"NamesMatchLoosely", "the Chinese design name, other letter case and a foundry suffix still match",
                     {QStringLiteral("ar pl kaitim gb [Arphic]"), QStringLiteral("楷体_GB2312")},
                     Style::Kai,
                     {QStringLiteral("楷体_GB2312"), QStringLiteral("ar pl kaitim gb [Arphic]")}}),
    [](const ::testing::TestParamInfo<FallbackCase>& testCase) { return std::string(testCase.param.name); });

TEST(ChineseFontFallback, InstallMakesTheDesignNamesResolveToTheFallbacks)
{
    const QString song = ChineseFontFallback::designFamily(Style::Song);
    const QString kai = ChineseFontFallback::designFamily(Style::Kai);
    EXPECT_EQ(QStringLiteral("宋体"), song);
    EXPECT_EQ(QStringLiteral("楷体_GB2312"), kai);
    // The table is global: start from none and leave it as it was.
    const QStringList songBefore = QFont::substitutes(song);
    const QStringList kaiBefore = QFont::substitutes(kai);
    // Entries already in the table would turn up in the lists read below and break the exact
    // comparison.
    QFont::removeSubstitutions(song);
    QFont::removeSubstitutions(kai);

    const ChineseFontFallback fallback({QStringLiteral("AR PL UKai CN"), QStringLiteral("WenQuanYi Micro Hei")});
    fallback.install();
    fallback.install(); // a second call adds nothing
    // Read before the table is put back, since the comparison comes after that.
    const QStringList songAfter = QFont::substitutes(song);
    const QStringList kaiAfter = QFont::substitutes(kai);

    QFont::removeSubstitutions(song);
    QFont::removeSubstitutions(kai);
    // Inserting appends to what is there, so the test's own entries have to be removed first.
    QFont::insertSubstitutions(song, songBefore);
    QFont::insertSubstitutions(kai, kaiBefore);
    // Qt keeps substitutes in lower case, hence the spelling. The Kai font is last for Song and
    // first for Kai, with the sans in the other place.
    EXPECT_EQ((QStringList{QStringLiteral("wenquanyi micro hei"), QStringLiteral("ar pl ukai cn")}), songAfter);
    EXPECT_EQ((QStringList{QStringLiteral("ar pl ukai cn"), QStringLiteral("wenquanyi micro hei")}), kaiAfter);
}

TEST(ChineseFontFallback, TheDesignFontsDrawWithAnInstalledChineseFont)
{
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (chinese.isEmpty())
        GTEST_SKIP() << "no Chinese font installed";
    ChineseFontFallback::ofInstalledFonts().install();
    for (const Style style : {Style::Song, Style::Kai}) {
        QFont font(ChineseFontFallback::designFamily(style));
        font.setPixelSize(12);
        // QFontInfo reports the family that was matched, where QFont::family() would just repeat
        // the design name asked for.
        const QString drawnWith = QFontInfo(font).family();
        // Which family wins depends on the machine, so any simplified Chinese one will do.
        EXPECT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(drawnWith))
            << drawnWith.toStdString();
    }
}
