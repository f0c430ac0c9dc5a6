#pragma once
// The web browser that shows banner pages. It lives in a module of its own,
// loaded only when the first page is to be shown, so that a player that never
// gets a banner list never maps the web engine. Only this header is shared
// with the module: no symbol of the player is needed there.

#include <QColor>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

class BannerBrowser {
public:
    virtual ~BannerBrowser() = default;

    // The widget to place into the banner strip.
    virtual QWidget* widget() = 0;
    virtual void navigate(const QUrl& url) = 0;
};

class BannerBrowserFactory {
public:
    virtual ~BannerBrowserFactory() = default;

    // A browser child of parent. Every page it loads is shown on background
    // without margins; a clicked link goes to openLink instead of opening
    // in the browser.
    virtual std::unique_ptr<BannerBrowser> create(QWidget* parent, const QColor& background,
                                                  std::function<void(const QUrl&)> openLink) = 0;
};

#define BannerBrowserFactory_iid "cn.ondalo.BannerBrowserFactory/1"
Q_DECLARE_INTERFACE(BannerBrowserFactory, BannerBrowserFactory_iid)
