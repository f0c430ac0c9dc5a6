#pragma once
// The banner strip at the top of the main window: the start page at first,
// then, once the advertisement server's list has pages, those pages in turn
// in a web browser created for them. Both are pages of the panel's layout,
// between the lowered strips at its top and bottom edges.

#include "platform/ApplicationFolders.h"
#include "platform/http/HttpGet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <filesystem>
#include <memory>

class BannerBrowser;
class BannerBrowserModule;
class BannerPanel;
class BannerListSource;
class BannerRotation;
class BannerStartPage;
class Shell;

class Banner : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString adUrl;   // scheme and host of the advertisement server
        QString homeUrl; // where the start page's picture links to
        std::chrono::milliseconds firstDelay{180000};
        std::chrono::milliseconds listTimeout{30000};
        std::filesystem::path browserModule; // empty: the module in the application folder
        HttpGet get; // how the list is fetched
    };

    // Shows the start page at once and arms the first tick.
    // The start page's picture and the browser module come with the program;
    // the fetched list is kept with the user's data.
    Banner(BannerPanel* panel, const ApplicationFolders& folders, Shell& shell, Options options);
    ~Banner() override;

    BannerStartPage* startPage() const;
    // Null until the first banner page is shown.
    BannerBrowser* browser() const { return m_browser.get(); }
    BannerRotation& rotation() const { return *m_rotation; }
    // Where the start page and the browser sit in the panel.
    QRect pageGeometry() const;

private:
    void showPage(const QUrl& url);

    BannerPanel* m_panel;
    Shell& m_shell;
    std::unique_ptr<BannerListSource> m_source;
    std::unique_ptr<BannerBrowserModule> m_module;
    QPointer<BannerStartPage> m_startPage; // a child of the panel
    std::unique_ptr<BannerBrowser> m_browser;
    std::unique_ptr<BannerRotation> m_rotation;
};
