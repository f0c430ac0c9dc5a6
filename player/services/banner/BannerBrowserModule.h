#pragma once
// The module that holds the banner's web browser, loaded on first use and
// kept for the rest of the run (the web engine cannot be unloaded).

#include <QPluginLoader>
#include <QString>

class BannerBrowserFactory;

class BannerBrowserModule {
public:
    // The module's file name in the application folder.
    static const char* const FileName;

    explicit BannerBrowserModule(QString path);

    // Loads the module on the first call; null, with a warning, when it
    // cannot be loaded: the banner then stays on its start page.
    BannerBrowserFactory* factory();
    bool isLoaded() const { return m_loader.isLoaded(); }

private:
    QPluginLoader m_loader;
    bool m_tried = false;
    BannerBrowserFactory* m_factory = nullptr;
};
