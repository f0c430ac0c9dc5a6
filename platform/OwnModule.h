#pragma once
// A module of the program's own: a Qt plugin in the program folder, loaded
// by its full path (never by a search path) and at most once, on a thread
// of its own (loadInBackground) or on first use, whichever comes first, and
// never unloaded (what it made may live until the process ends). A file cut
// short or built for another machine is refused before anything maps or
// reads it, as if it were missing. onLoad runs once, on the loading thread,
// with the plugin's instance, which by then belongs to the application's
// thread.

#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

class QObject;

class OwnModule {
public:
    using OnLoad = std::function<void(QObject* plugin)>;

    // what names the module in error texts ("network module"); iid is the
    // interface the plugin must declare (Q_PLUGIN_METADATA).
    OwnModule(std::string what, QString path, QString iid, OnLoad onLoad);
    // The module linked into the program as a static plugin
    // (Q_IMPORT_PLUGIN): load() takes the one of that iid, on the same
    // threads and once, and opens no file.
    struct Linked {};
    OwnModule(std::string what, Linked, QString iid, OnLoad onLoad);
    // Waits for a background load in progress.
    ~OwnModule();
    OwnModule(const OwnModule&) = delete;
    OwnModule& operator=(const OwnModule&) = delete;

    // Starts loading on a thread of its own and returns at once.
    void loadInBackground();
    // Loads now, or waits for the load in progress; false when the module is
    // missing, unusable or not the plugin asked for, and error() says why.
    [[nodiscard]] bool load();
    const std::string& error() const { return m_error; }

private:
    QObject* loadFile();
    QObject* linkedInstance();

    const std::string m_what;
    const QString m_path; // empty: linked
    const QString m_iid;
    const OnLoad m_onLoad;
    std::once_flag m_once;
    bool m_loaded = false;
    std::string m_error;
    std::thread m_background;
};
