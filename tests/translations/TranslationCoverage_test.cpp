// Every text in the sources has its English: lupdate brings the sources'
// texts into a copy of the committed translation, where a text added
// without English shows as unfinished.

#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// One message of a .ts file, with the name of the context that encloses it. An empty
// translationType means the translation is finished.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString translationType; // "unfinished", "vanished", "obsolete" or empty
};

// A text element's characters; <byte value="xd"/> stands for a control character.
QString readText(QXmlStreamReader& xml)
{
    QString text;
    // The reader stands on the element's start tag, so the depth begins at 1 and the loop ends at
    // the matching end tag. For a<byte value="x9"/>b the depth goes 1, 2, 1, 0 and the text is a,
    // tab, b. The atEnd() check stops a file that breaks off inside the element.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("byte"))
                text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

std::vector<Message> readMessages(const QString& path)
{
    QFile file(path);
    // A function that returns a value can't use ASSERT, so reading goes on after a failed open and
    // ends with an empty list.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The name comes before its context's messages, so it holds for those that follow
            // until the next name.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = readText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // Must come before readText, which moves the reader past the start tag and its
            // attributes.
            messages.back().translationType = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().translation = readText(xml);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// Compares which placeholders occur and how often, not their order: "%1 of %2" matches "%2: %1",
// but "%1 %1" does not match "%1".
std::multiset<std::string> placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]+"));
    std::multiset<std::string> found;
    for (const auto& match : placeholder.globalMatch(text))
        found.insert(match.captured().toStdString());
    return found;
}

// "&&" is a literal ampersand, any other "&" marks the mnemonic.
int mnemonics(const QString& text)
{
    QString plain = text;
    // "Save && &Exit" loses its "&&" and counts 1.
    return static_cast<int>(plain.remove(QStringLiteral("&&")).count(QLatin1Char('&')));
}

} // namespace

TEST(TranslationCoverage, EverySourceTextHasFinishedEnglish)
{
    const QString sourceDir = QStringLiteral(ONDALO_SOURCE_DIR);
    TempDir folder;
    const QString updated = QString::fromStdString((folder / "ondalo_en.ts").string());
    ASSERT_TRUE(QFile::copy(sourceDir + QStringLiteral("/translations/ondalo_en.ts"), updated));
    // The copy takes over the permissions of its source, and lupdate must be able to write it even
    // when the source tree is read-only.
    QFile::setPermissions(updated, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    // The folders passed to lupdate are relative to the source tree, while the .ts path is
    // absolute and leads to the copy.
    lupdate.setWorkingDirectory(sourceDir);
    // With -no-obsolete, texts that have left the sources are dropped from the copy, so an old
    // entry without English fails nothing.
    lupdate.start(QStringLiteral(ONDALO_LUPDATE),
                  {QStringLiteral("common"), QStringLiteral("platform"), QStringLiteral("player"),
                   QStringLiteral("updater"), QStringLiteral("-I"), QStringLiteral("."),
                   QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
                   QStringLiteral("-target-language"), QStringLiteral("en"), QStringLiteral("-ts"), updated});
    // Also false when lupdate could not be started.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(0, lupdate.exitCode()) << lupdate.readAllStandardError().toStdString();

    const std::vector<Message> messages = readMessages(updated);
    // A list read as empty would pass the loop below without checking anything.
    EXPECT_GT(messages.size(), 100u);
    for (const Message& m : messages) {
        const std::string where = (m.context + QStringLiteral(": ") + m.source).toStdString();
        EXPECT_EQ("", m.translationType.toStdString()) << where << " has no finished English;"
                                                << " add it to translations/ondalo_en.ts";
        // An entry can be marked finished and still hold nothing but blanks.
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where;
        // A lost or mistyped placeholder would leave an argument out of the English text.
        EXPECT_EQ(placeholders(m.source), placeholders(m.translation)) << where << " -> " << m.translation.toStdString();
        // Compares the number of keys, not the letters: "打开(&O)" and "&Open" both count 1.
        EXPECT_EQ(mnemonics(m.source), mnemonics(m.translation)) << where << " -> " << m.translation.toStdString();
    }
}
