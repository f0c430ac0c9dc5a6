/*
 * Puts the start page into the panel at once and leaves the timing to a rotation, which gets its
 * entries from the list source and calls showPage with the address to show. The browser is created
 * on the first such call that finds a factory, then reused. Both callbacks given to the rotation
 * capture this, so it must not outlive the banner.
 */
#include "player/services/banner/Banner.h"

#include "platform/Shell.h"
#include "player/services/banner/BannerBrowser.h"
#include "player/services/banner/BannerBrowserModule.h"
#include "player/services/banner/BannerListSource.h"
#include "player/services/banner/BannerPanel.h"
#include "player/services/banner/BannerRotation.h"
#include "player/services/banner/BannerStartPage.h"

#include <QWidget>

Banner::Banner(BannerPanel* panel, const ApplicationFolders& folders, Shell& shell, Options options)
    : m_panel(panel)
    , m_shell(shell)
    , m_source(std::make_unique<BannerListSource>(QUrl(options.adUrl + QStringLiteral("/Ondalo/gg.inf")),
                                                  folders.dataFolder, options.get, options.listTimeout))
    , m_module(std::make_unique<BannerBrowserModule>(
          QString::fromStdString((options.browserModule.empty() ? folders.programFolder / BannerBrowserModule::FileName
                                                                : options.browserModule)
                                     .string())))
{
    m_panel->setVisible(true);
    m_startPage = new BannerStartPage(folders.programFolder / "default.gif", options.homeUrl, shell, m_panel);
    // The page fills itself with the panel's own colour, inherited, so that
    // it follows the palette from light to dark.
    m_panel->addPage(m_startPage);
    m_startPage->show();

    m_rotation = std::make_unique<BannerRotation>([this](BannerRotation::ListReady ready) { m_source->fetch(std::move(ready)); },
                                                  [this](const QUrl& url) { showPage(url); }, options.firstDelay);
    m_rotation->start();
}

Banner::~Banner()
{
    // Goes first, so that no tick can reach showPage while the browser is taken down.
    m_rotation.reset();
    m_browser.reset();
    // Null when the panel has already deleted its child; the delete then does nothing.
    delete m_startPage.data();
}

BannerStartPage* Banner::startPage() const
{
    return m_startPage;
}

QRect Banner::pageGeometry() const
{
    return m_panel->pageGeometry();
}

void Banner::showPage(const QUrl& url)
{
    if (!m_browser) {
        BannerBrowserFactory* factory = m_module->factory();
        // m_browser stays null here, so the next page asks again; the module remembers a failed
        // load and does not retry it.
        if (!factory)
            return;
        m_browser = factory->create(m_panel, m_panel->palette().color(QPalette::Window),
                                    [this](const QUrl& link) { m_shell.openWebPage(link.toString(QUrl::FullyEncoded)); });
        m_panel->addPage(m_browser->widget());
        // addPage brings up only the stack's first page, which is the start page, so the browser
        // must be raised explicitly.
        m_panel->showPage(m_browser->widget());
    }
    m_browser->navigate(url);
}
