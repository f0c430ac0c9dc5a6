#include "platform/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ChineseQtTexts::ChineseQtTexts()
{
    // Without the translations package Qt's texts simply stay in English.
    if (m_translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

ChineseQtTexts::~ChineseQtTexts()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
