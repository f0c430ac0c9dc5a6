/*
 * Turns the four locale variables into a choice between two languages and, while the object lives,
 * keeps the matching translation installed. The choosing depends only on the strings passed in, so
 * it can be exercised without changing the process environment. The constructor needs the
 * application object to exist already, since installTranslator works on it.
 */
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QList>

namespace {

// "zh", "zh_TW", "zh_CN.UTF-8", "zh@latin": the language code before any
// territory, code set or modifier.
bool namesChinese(const QByteArray& locale)
{
    // Without a separator the whole text is compared: "zh_CN.UTF-8" is cut at 2 to "zh", while
    // "zho" stays whole and does not match.
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@')
        ++end;
    return locale.left(end) == "zh";
}

} // namespace

InterfaceLanguage::Choice InterfaceLanguage::choose(const Environment& environment)
{
    // The first non-empty entry decides alone: ":de:zh" gives English at "de".
    for (const QByteArray& entry : environment.language.split(':')) {
        if (!entry.isEmpty())
            return namesChinese(entry) ? Choice::Chinese : Choice::English;
    }
    for (const QByteArray* locale : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (!locale->isEmpty())
            return namesChinese(*locale) ? Choice::Chinese : Choice::English;
    }
    return Choice::English;
}

InterfaceLanguage::Choice InterfaceLanguage::fromEnvironment()
{
    return choose({qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")});
}

InterfaceLanguage::InterfaceLanguage(Choice choice)
    : m_choice(choice)
{
    if (choice == Choice::Chinese) {
        m_chineseQtTexts = std::make_unique<ChineseQtTexts>();
        return;
    }
    // Built into the program as a resource, so it cannot go missing.
    if (m_englishTexts.load(QStringLiteral(":/i18n/ondalo_en.qm")))
        m_englishInstalled = QCoreApplication::installTranslator(&m_englishTexts);
}

InterfaceLanguage::~InterfaceLanguage()
{
    if (m_englishInstalled)
        QCoreApplication::removeTranslator(&m_englishTexts);
}
