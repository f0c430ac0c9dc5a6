#pragma once
// Tests reach a window's controls by their object names, as a user's tools
// would, never through members: the windows keep their widgets private.

#include <QLatin1String>
#include <QObject>

#include <stdexcept>
#include <string>

// A control of a window by its objectName; a missing one fails loudly.
template <typename T>
T* named(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no child named ") + name);
    return found;
}
