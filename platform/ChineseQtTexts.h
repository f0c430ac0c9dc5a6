#pragma once
// Qt's own texts (file dialog, standard buttons, edit menus) in Simplified
// Chinese, as the rest of the interface. Lives as long as the application.

#include <QTranslator>

class ChineseQtTexts {
public:
    ChineseQtTexts();
    ~ChineseQtTexts();
    ChineseQtTexts(const ChineseQtTexts&) = delete;
    ChineseQtTexts& operator=(const ChineseQtTexts&) = delete;

private:
    QTranslator m_translator;
    bool m_installed = false;
};
