#pragma once
// The banner's web browser on Qt WebEngine, built as a module of its own
// (see BannerBrowser.h). An off-the-record profile: no cookie, cache or
// storage is written to disk. Pages play no sound, show no scroll bars and
// no context menu, and act on no shortcut key; a clicked link goes to the
// player instead of opening here.

#include "player/services/banner/BannerBrowser.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

class WebBannerBrowser : public QObject, public BannerBrowser {
    Q_OBJECT
public:
    WebBannerBrowser(QWidget* parent, const QColor& background, std::function<void(const QUrl&)> openLink);
    ~WebBannerBrowser() override;

    QWidget* widget() override;
    void navigate(const QUrl& url) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forceBackground();

    QColor m_background;
    std::unique_ptr<QWebEngineProfile> m_profile; // outlives the page, as the engine needs
    QPointer<QWebEngineView> m_view;
};

class WebBannerBrowserFactory : public QObject, public BannerBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BannerBrowserFactory_iid)
    Q_INTERFACES(BannerBrowserFactory)
public:
    std::unique_ptr<BannerBrowser> create(QWidget* parent, const QColor& background,
                                          std::function<void(const QUrl&)> openLink) override;
};
