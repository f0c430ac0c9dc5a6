#pragma once
// A module of the program's own, loaded once: on a thread of its own
// (loadInBackground) or on first use, whichever comes first, and never
// unloaded (what it made may live until the process ends). onLoad runs
// once, on the loading thread, with the module's entry.

#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

class OwnModule {
public:
    using Entry = void (*)();

    // what names the module in error texts ("network module").
    OwnModule(std::string what, QString path, const char* entryName, std::function<void(Entry entry)> onLoad);
    // The module linked into the program: load() calls onLoad with linked,
    // on the same threads and once, and opens no file.
    OwnModule(std::string what, Entry linked, std::function<void(Entry entry)> onLoad);
    // Waits for a background load in progress.
    ~OwnModule();
    OwnModule(const OwnModule&) = delete;
    OwnModule& operator=(const OwnModule&) = delete;

    // Starts loading on a thread of its own and returns at once.
    void loadInBackground();
    // Loads now, or waits for the load in progress; false when the module or
    // its entry is missing, and error() says why.
    [[nodiscard]] bool load();
    const std::string& error() const { return m_error; }

private:
    const std::string m_what;
    const QString m_path;
    const char* const m_entryName;
    const Entry m_linked = nullptr;
    const std::function<void(Entry)> m_onLoad;
    std::once_flag m_once;
    bool m_loaded = false;
    std::string m_error;
    std::thread m_background;
};
