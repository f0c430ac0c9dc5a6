/*
 * Pairs an error kind with its translated sentence. The detail counts only for Generic, where an
 * empty one gives way to a general sentence; None yields a default error without text.
 */
#include "platform/media/MediaError.h"

#include <QCoreApplication>

MediaError MediaError::of(Kind kind, const QString& detail)
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::NotFound:
        return {kind, QCoreApplication::translate("MediaError", "找不到指定的网址。")};
    case Kind::ConnectionFailed:
        return {kind, QCoreApplication::translate("MediaError", "无法连接到服务器。")};
    case Kind::Unsupported:
        return {kind, QCoreApplication::translate("MediaError", "不支持这种音频格式。")};
    case Kind::Generic:
        break;
    }
    return {Kind::Generic, detail.isEmpty() ? QCoreApplication::translate("MediaError", "播放失败。") : detail};
}
