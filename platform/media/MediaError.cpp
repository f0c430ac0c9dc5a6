#include "MediaError.h"

MediaError MediaError::of(Kind kind, const QString& detail)
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::NotFound:
        return {kind, QStringLiteral("找不到指定的网址。")};
    case Kind::ConnectionFailed:
        return {kind, QStringLiteral("无法连接到服务器。")};
    case Kind::Unsupported:
        return {kind, QStringLiteral("不支持这种音频格式。")};
    case Kind::Generic:
        break;
    }
    return {Kind::Generic, detail.isEmpty() ? QStringLiteral("播放失败。") : detail};
}
