#pragma once
// The interface language, chosen once at start from the environment. The
// texts are written in Chinese; English replaces them through the translation
// built into the program. Lives as long as the application.

#include "platform/ChineseQtTexts.h"

#include <QByteArray>
#include <QTranslator>

#include <memory>

class InterfaceLanguage {
public:
    enum class Choice { Chinese, English };

    // The locale variables that name the language of messages, as the
    // desktop reads them to pick a menu entry's name.
    struct Environment {
        QByteArray language; // LANGUAGE, a colon list
        QByteArray lcAll;
        QByteArray lcMessages;
        QByteArray lang;
    };

    // Chinese when the first entry of LANGUAGE, or else the first set of
    // LC_ALL, LC_MESSAGES and LANG, names Chinese (zh, zh_CN, zh_TW…);
    // English for every other language, and for C, POSIX or nothing set:
    // the desktop entry and the metainfo show their untranslated name,
    // which is English, there, and the program says the name they say.
    static Choice choose(const Environment& environment);
    static Choice fromEnvironment();

    // Chinese installs Qt's own texts in Chinese and leaves ours as written;
    // English installs our translation and leaves Qt's texts in English.
    explicit InterfaceLanguage(Choice choice);
    ~InterfaceLanguage();
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    Choice choice() const { return m_choice; }

private:
    Choice m_choice;
    std::unique_ptr<ChineseQtTexts> m_chineseQtTexts;
    QTranslator m_englishTexts;
    bool m_englishInstalled = false;
};
