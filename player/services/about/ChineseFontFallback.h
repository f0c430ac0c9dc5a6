#pragma once
// The two Chinese typefaces the about box is designed in, "宋体" (Song, a
// serif) and "楷体_GB2312" (Kai, brush style), are rarely installed outside
// their home desktop. The names stay in the fonts; Qt's substitution table
// maps each to the nearest installed font of the same style, and then to any
// installed font that covers Simplified Chinese, so Chinese text never falls
// to whatever Latin font the system picks first.

#include <QString>
#include <QStringList>

class ChineseFontFallback {
public:
    enum class Style { Song, Kai };

    // The typeface a style is designed in: "宋体" or "楷体_GB2312".
    static QString designFamily(Style style);

    // chineseFamilies: the installed font families that cover Simplified
    // Chinese, in the font database's order.
    explicit ChineseFontFallback(QStringList chineseFamilies);
    // The families of this machine's font database.
    static ChineseFontFallback ofInstalledFonts();

    // The installed families to draw a style with, best first: fonts of the
    // same style in order of likeness, then the other Chinese fonts, common
    // sans-serif ones first. Empty when no Chinese font is installed.
    QStringList familiesFor(Style style) const;

    // Adds familiesFor to the substitutes of both design families; entries
    // already there are kept, so calling it again changes nothing.
    void install() const;

private:
    // The installed family spelt as listed, or an empty string.
    QString installed(const QString& family) const;

    QStringList m_chineseFamilies;
};
