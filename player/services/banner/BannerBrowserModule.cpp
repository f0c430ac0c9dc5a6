#include "BannerBrowserModule.h"

#include "BannerBrowser.h"

const char* const BannerBrowserModule::FileName = "ondalo_banner_browser.so";

BannerBrowserModule::BannerBrowserModule(QString path)
    : m_loader(std::move(path))
{
}

BannerBrowserFactory* BannerBrowserModule::factory()
{
    if (!m_tried) {
        m_tried = true;
        m_factory = qobject_cast<BannerBrowserFactory*>(m_loader.instance());
        if (!m_factory)
            qWarning("banner browser module %s: %s", qPrintable(m_loader.fileName()), qPrintable(m_loader.errorString()));
    }
    return m_factory;
}
