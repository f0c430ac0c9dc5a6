#include "player/services/banner/BannerBrowserModule.h"

#include "platform/LogCategories.h"
#include "player/services/banner/BannerBrowser.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt GUI's global shared OpenGL context; exported, declared only in its
// private headers.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// Qt WebEngine draws through the global shared OpenGL context. Qt makes it
// while the application starts when Qt::AA_ShareOpenGLContexts is set, which
// loads the OpenGL driver into every run (about 58 MiB resident with Mesa
// under X); a player that never shows a banner page need not pay that, so
// it is made here, as Qt would have made it, before the engine is loaded.
void shareOpenGLContexts()
{
    if (qt_gl_global_share_context())
        return;
    {
        // Qt warns that the attribute comes late; it is late on purpose, and
        // the context below is what it would have made.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
    }
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return; // the engine then draws without OpenGL
    }
    qt_gl_set_global_share_context(context);
}

} // namespace

const char* const BannerBrowserModule::FileName = "ondalo_banner_browser.so";

BannerBrowserModule::BannerBrowserModule(QString path)
    : m_loader(std::move(path))
{
}

BannerBrowserFactory* BannerBrowserModule::factory()
{
    if (!m_tried) {
        m_tried = true;
        shareOpenGLContexts();
        m_factory = qobject_cast<BannerBrowserFactory*>(m_loader.instance());
        if (!m_factory)
            qCWarning(bannerLog, "banner browser module %s: %s", qPrintable(m_loader.fileName()), qPrintable(m_loader.errorString()));
    }
    return m_factory;
}
