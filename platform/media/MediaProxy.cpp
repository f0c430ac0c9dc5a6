#include "platform/media/MediaProxy.h"

#include <QCoreApplication>
#include <QUrl>

QString MediaProxy::problem() const
{
    if (mode != Mode::Given)
        return {};
    const QString name = host.trimmed();
    if (name.isEmpty())
        return QCoreApplication::translate("MediaProxy", "代理服务器设置有误：地址为空。");
    if (port < 1 || port > 65535)
        return QCoreApplication::translate("MediaProxy", "代理服务器设置有误：端口 %1 不在 1 到 65535 之间。").arg(port);
    // A name that is no host at all would make every request fail in a way
    // that says nothing about the setting.
    QUrl probe;
    probe.setHost(name, QUrl::StrictMode);
    if (!probe.isValid() || probe.host().isEmpty())
        return QCoreApplication::translate("MediaProxy", "代理服务器设置有误：地址 %1 无效。").arg(name);
    return {};
}

QString MediaProxy::uri() const
{
    if (mode != Mode::Given || !isValid())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.trimmed());
    url.setPort(static_cast<int>(port));
    return url.toString(QUrl::FullyEncoded);
}
