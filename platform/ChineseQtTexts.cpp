#include "ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ChineseQtTexts::ChineseQtTexts()
{
    // Without the translations package Qt's texts simply stay in English.
    if (FTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        FInstalled = QCoreApplication::installTranslator(&FTranslator);
}

ChineseQtTexts::~ChineseQtTexts()
{
    if (FInstalled)
        QCoreApplication::removeTranslator(&FTranslator);
}
