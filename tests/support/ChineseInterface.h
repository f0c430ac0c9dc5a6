#pragma once
// The programs that tests start speak the Chinese their texts are written in,
// whatever language the machine running the tests has. LANGUAGE decides
// before LANG, and unlike LANG it needs no installed locale.

#include <QProcessEnvironment>

inline QProcessEnvironment withChineseInterface(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("zh_CN"));
    return environment;
}
