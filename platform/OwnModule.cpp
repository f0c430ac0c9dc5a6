/*
 * Resolves the entry, which loads the library, inside std::call_once, so a caller arriving during
 * a background load blocks until it ends and then finds m_loaded and m_error already written.
 */
#include "platform/OwnModule.h"

#include <QLibrary>

OwnModule::OwnModule(std::string what, QString path, const char* entryName, std::function<void(Entry)> onLoad)
    : m_what(std::move(what)), m_path(std::move(path)), m_entryName(entryName), m_onLoad(std::move(onLoad))
{
}

OwnModule::~OwnModule()
{
    // Destroying a joinable std::thread would terminate the process.
    if (m_background.joinable())
        m_background.join();
}

void OwnModule::loadInBackground()
{
    if (!m_background.joinable())
        m_background = std::thread([this] { load(); });
}

bool OwnModule::load()
{
    std::call_once(m_once, [this] {
        // The QLibrary object going does not unload the module.
        QLibrary module(m_path);
        if (const QFunctionPointer entry = module.resolve(m_entryName)) {
            m_onLoad(entry);
            m_loaded = true;
        } else {
            // A failure is remembered too: later load() calls return false without trying again.
            m_error = m_what + " " + m_path.toStdString() + ": " + module.errorString().toStdString();
        }
    });
    return m_loaded;
}
