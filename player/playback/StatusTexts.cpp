#include "player/playback/StatusTexts.h"

#include "platform/media/StreamAddress.h"
#include "player/playback/TextFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <limits>

namespace StatusText {
QString locating() { return QCoreApplication::translate("StatusText", "正在定位..."); }
QString playing() { return QCoreApplication::translate("StatusText", "正在播放"); }
QString stopped() { return QCoreApplication::translate("StatusText", "已停止"); }
QString stopping() { return QCoreApplication::translate("StatusText", "停止中..."); }
QString reconnecting() { return QCoreApplication::translate("StatusText", "正在重新连接..."); }
// Only %1 is a placeholder; the last percent sign stays, so 45 ends in "(45%)".
QString buffering(int percent) { return QCoreApplication::translate("StatusText", "正在缓冲(%1%)").arg(percent); }
// The Stop button's bit-rate text, spelt as the player has always shown it.
QString stoppedSpeed() { return QStringLiteral("0.0Kpbs"); }
QString stoppedPosition() { return QStringLiteral("00:00"); }
QString checkUrl() { return QCoreApplication::translate("StatusText", "请检查播放的网址是否正确。"); }
QString noRealPlayer() { return QCoreApplication::translate("StatusText", "您的电脑没有安装Real Player"); }
QString noWindowsMediaPlayer() { return QCoreApplication::translate("StatusText", "您的电脑未安装Windows Media Player"); }
} // namespace StatusText


namespace {

// Whole seconds, the fraction cut off; out-of-range values stay in range.
std::int32_t wholeSeconds(double seconds)
{
    // Tested first because NaN fails both range comparisons below and converting it to an integer
    // is undefined.
    if (std::isnan(seconds))
        return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (seconds <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    // Cuts toward zero: 3.9 gives 3 and -0.5 gives 0.
    return static_cast<std::int32_t>(std::trunc(seconds));
}

QString timeText(double seconds)
{
    return QString::fromStdString(secondsToTimeText(wholeSeconds(seconds)));
}

} // namespace

QString positionText(double seconds, double lengthSeconds)
{
    QString text = timeText(seconds);
    // A length of zero, below zero or NaN leaves the position alone, without a slash.
    if (!text.isEmpty() && lengthSeconds > 0)
        text += QLatin1Char('/') + timeText(lengthSeconds);
    return text;
}

QString bitRateText(double kbps)
{
    // The number is padded to eight characters with one decimal: 128 gives three blanks and
    // "128.0Kbps".
    return QString::asprintf("%8.1fKbps", kbps);
}

QString addressName(const QString& address, const QString& streamName)
{
    if (!streamName.trimmed().isEmpty())
        return streamName.simplified();
    const QUrl url = StreamAddress(address).url;
    if (url.isLocalFile()) {
        const QString file = QFileInfo(url.toLocalFile()).fileName();
        if (!file.isEmpty())
            return file;
    } else if (!url.host().isEmpty()) {
        return url.host();
    }
    return address;
}

NowPlayingTexts nowPlayingTexts(const QString& appTitle, const QString& name, bool typedAddress,
                                const QString& title)
{
    // A title may carry line breaks or tabs; the status bar is one line.
    const QString oneLine = title.simplified();
    const QString shown = oneLine.isEmpty() ? name : name + QStringLiteral(" – ") + oneLine;
    // Both values go into one arg call, so a "%2" inside appTitle is not taken for a placeholder.
    // With name N and title T, the first text is "N – T", led by a blank unless the address was
    // typed; the second puts "N – T" in the brackets after appTitle.
    return {typedAddress ? shown : QLatin1Char(' ') + shown, QCoreApplication::translate("StatusText", "%1  【%2】").arg(appTitle, shown)};
}
