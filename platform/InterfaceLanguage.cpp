#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QList>

namespace {

// "en", "en_GB", "en_US.UTF-8", "en@shaw": the language code before any
// territory, code set or modifier.
bool namesEnglish(const QByteArray& locale)
{
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@')
        ++end;
    return locale.left(end) == "en";
}

} // namespace

InterfaceLanguage::Choice InterfaceLanguage::choose(const QByteArray& language, const QByteArray& lang)
{
    for (const QByteArray& entry : language.split(':')) {
        if (!entry.isEmpty())
            return namesEnglish(entry) ? Choice::English : Choice::Chinese;
    }
    return namesEnglish(lang) ? Choice::English : Choice::Chinese;
}

InterfaceLanguage::Choice InterfaceLanguage::fromEnvironment()
{
    return choose(qgetenv("LANGUAGE"), qgetenv("LANG"));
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
