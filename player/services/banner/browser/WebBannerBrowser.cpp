#include "player/services/banner/browser/WebBannerBrowser.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A page whose clicked links leave it for the player.
class BannerPage : public QWebEnginePage {
public:
    BannerPage(QWebEngineProfile* profile, std::function<void(const QUrl&)> openLink, QObject* parent)
        : QWebEnginePage(profile, parent)
        , m_openLink(std::move(openLink))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) {
            m_openLink(url);
            return false;
        }
        // The banner itself goes to web pages only; a page cannot lead it elsewhere.
        return !isMainFrame || isWebScheme(url);
    }

    // A link to a new window: its address goes to the player too.
    QWebEnginePage* createWindow(WebWindowType) override
    {
        auto* catcher = new LinkCatcher(profile(), m_openLink, this);
        return catcher;
    }

private:
    class LinkCatcher : public QWebEnginePage {
    public:
        LinkCatcher(QWebEngineProfile* profile, std::function<void(const QUrl&)> openLink, QObject* parent)
            : QWebEnginePage(profile, parent)
            , m_openLink(std::move(openLink))
        {
        }

    protected:
        bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
        {
            if (isMainFrame && !m_done) {
                m_done = true;
                m_openLink(url);
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void(const QUrl&)> m_openLink;
        bool m_done = false;
    };

    std::function<void(const QUrl&)> m_openLink;
};

// Keys that would make the browser act rather than type into the page.
bool isShortcutKey(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const int code = key.key();
    return (code >= Qt::Key_F1 && code <= Qt::Key_F35) || code == Qt::Key_Back || code == Qt::Key_Forward
        || code == Qt::Key_Refresh || code == Qt::Key_Reload || code == Qt::Key_Stop || code == Qt::Key_HomePage
        || code == Qt::Key_Search || code == Qt::Key_Favorites || code == Qt::Key_OpenUrl;
}

} // namespace

WebBannerBrowser::WebBannerBrowser(QWidget* parent, const QColor& background, std::function<void(const QUrl&)> openLink)
    : m_background(background)
    // A profile without a storage name is off the record: everything stays in memory.
    , m_profile(std::make_unique<QWebEngineProfile>())
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

    m_view = new QWebEngineView(parent);
    m_view->installEventFilter(this);
    for (QWidget* child : m_view->findChildren<QWidget*>())
        child->installEventFilter(this);
    auto* page = new BannerPage(m_profile.get(), std::move(openLink), m_view);
    page->setBackgroundColor(m_background);
    page->setAudioMuted(true);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // A page that names no character set is read in the code page of our data.
    settings->setDefaultTextEncoding(QStringLiteral("GB18030"));
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(page, &QWebEnginePage::loadFinished, this, &WebBannerBrowser::forceBackground);
}

WebBannerBrowser::~WebBannerBrowser()
{
    // The page goes with its view, before the profile.
    delete m_view.data();
}

QWidget* WebBannerBrowser::widget()
{
    return m_view;
}

void WebBannerBrowser::navigate(const QUrl& url)
{
    if (m_view && isWebScheme(url))
        m_view->load(url);
}

bool WebBannerBrowser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Keys reach the engine's own child widgets: watch them too.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (isShortcutKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WebBannerBrowser::forceBackground()
{
    if (!m_view)
        return;
    // Whatever the page sets, it shows on the strip's colour without margins.
    const QString colour = m_background.name(QColor::HexRgb).toUpper();
    const QString script = QStringLiteral(
        "(function(){var b=document.body;if(!b)return;"
        "b.bgColor='%1';b.topMargin='0';b.leftMargin='0';"
        "b.style.setProperty('background-color','%1','important');"
        "b.style.setProperty('margin-top','0','important');"
        "b.style.setProperty('margin-left','0','important');})();")
        .arg(colour);
    m_view->page()->runJavaScript(script);
}

std::unique_ptr<BannerBrowser> WebBannerBrowserFactory::create(QWidget* parent, const QColor& background,
                                                               std::function<void(const QUrl&)> openLink)
{
    return std::make_unique<WebBannerBrowser>(parent, background, std::move(openLink));
}
