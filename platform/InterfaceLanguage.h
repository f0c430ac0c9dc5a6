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

    // English when the first entry of LANGUAGE (a colon list), or else LANG,
    // names English; anything else keeps the Chinese texts.
    static Choice choose(const QByteArray& language, const QByteArray& lang);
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
