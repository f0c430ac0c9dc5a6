#pragma once
// Stable objectNames for a window's controls, for tests and accessibility
// tools alike.

#include <QObject>

#include <initializer_list>
#include <utility>

inline void nameObjects(std::initializer_list<std::pair<QObject*, const char*>> named)
{
    for (const auto& [object, name] : named)
        object->setObjectName(QLatin1String(name));
}
