#include "player/services/about/ChineseFontFallback.h"

#include <QFont>
#include <QFontDatabase>

namespace {

// Families of each style, most alike first: the design font under its
// Chinese and Latin names, then the free fonts that follow the same strokes.
const QStringList& songFamilies()
{
    static const QStringList families{
        QStringLiteral("宋体"),
        QStringLiteral("SimSun"),
        QStringLiteral("新宋体"),
        QStringLiteral("NSimSun"),
        QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL UMing"),
        QStringLiteral("AR PL SungtiL GB"),
        QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Source Han Serif SC"),
        QStringLiteral("Source Han Serif CN"),
        QStringLiteral("Noto Serif CJK"),
        QStringLiteral("Source Han Serif"),
    };
    return families;
}

const QStringList& kaiFamilies()
{
    static const QStringList families{
        QStringLiteral("楷体_GB2312"),
        QStringLiteral("KaiTi_GB2312"),
        QStringLiteral("楷体"),
        QStringLiteral("KaiTi"),
        QStringLiteral("AR PL UKai CN"),
        QStringLiteral("AR PL UKai"),
        QStringLiteral("AR PL KaitiM GB"),
    };
    return families;
}

// Plain fonts that render Chinese well at small sizes, tried before the
// rest of the Chinese fonts when a style has none of its own.
const QStringList& commonFamilies()
{
    static const QStringList families{
        QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
        QStringLiteral("Source Han Sans CN"),
        QStringLiteral("Droid Sans Fallback"),
    };
    return families;
}

// A family as the database lists it may carry its foundry: "Name [Foundry]".
QString withoutFoundry(const QString& family)
{
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

} // namespace

QString ChineseFontFallback::designFamily(Style style)
{
    return style == Style::Song ? QStringLiteral("宋体") : QStringLiteral("楷体_GB2312");
}

ChineseFontFallback::ChineseFontFallback(QStringList chineseFamilies) : m_chineseFamilies(std::move(chineseFamilies)) {}

ChineseFontFallback ChineseFontFallback::ofInstalledFonts()
{
    return ChineseFontFallback(QFontDatabase::families(QFontDatabase::SimplifiedChinese));
}

QString ChineseFontFallback::installed(const QString& family) const
{
    for (const QString& listed : m_chineseFamilies)
        if (withoutFoundry(listed).compare(family, Qt::CaseInsensitive) == 0)
            return listed;
    return QString();
}

QStringList ChineseFontFallback::familiesFor(Style style) const
{
    QStringList chain;
    const auto take = [&chain](const QString& family) {
        if (!family.isEmpty() && !chain.contains(family, Qt::CaseInsensitive))
            chain << family;
    };
    for (const QString& family : style == Style::Song ? songFamilies() : kaiFamilies())
        take(installed(family));
    for (const QString& family : commonFamilies())
        take(installed(family));
    for (const QString& family : m_chineseFamilies)
        take(family);
    return chain;
}

void ChineseFontFallback::install() const
{
    for (const Style style : {Style::Song, Style::Kai}) {
        QStringList substitutes = familiesFor(style);
        // The design family itself is always tried first; it is no substitute.
        substitutes.removeAll(designFamily(style));
        QFont::insertSubstitutions(designFamily(style), substitutes);
    }
}
