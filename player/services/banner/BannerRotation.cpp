/*
 * Steps through a list of web pages on a single-shot timer. A tick shows the next entry and rearms
 * the timer with that entry's own display time; once the list is used up, the tick fetches it anew
 * and goes on from the callback. A failed fetch keeps the old entries and shows them again from
 * the first, while a fetched list without a usable page empties them, after which nothing rearms
 * the timer.
 */
#include "player/services/banner/BannerRotation.h"

#include "platform/Gb18030Codec.h"
#include "player/services/banner/BannerList.h"

#include <QPointer>

#include <climits>

namespace {

// The address as the browser gets it; an invalid one is no page.
QUrl webPage(const std::string& address)
{
    if (!BannerList::isWebPageAddress(address))
        return {};
    const QUrl url(Gb18030Codec::toUnicode(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

} // namespace

BannerRotation::BannerRotation(FetchList fetchList, ShowPage showPage, std::chrono::milliseconds firstDelay,
                               QObject* parent)
    : QObject(parent)
    , m_fetchList(std::move(fetchList))
    , m_showPage(std::move(showPage))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(static_cast<int>(std::min<std::chrono::milliseconds::rep>(firstDelay.count(), INT_MAX)));
    connect(&m_timer, &QTimer::timeout, this, &BannerRotation::tick);
}

void BannerRotation::start()
{
    m_timer.start();
}

void BannerRotation::tick()
{
    // tick() can also be called directly, and a timeout still pending would then bring a second
    // tick too early.
    m_timer.stop();
    if (m_fetching)
        return;
    if (m_next < m_entries.size()) {
        showNextPage();
        return;
    }
    // Both are set before the call because the answer may come inside it; the callback clears the
    // flag and shows entry 0.
    m_next = 0;
    m_fetching = true;
    m_fetchList([self = QPointer<BannerRotation>(this)](std::optional<std::vector<std::string>> fetched) {
        if (!self)
            return;
        self->m_fetching = false;
        if (fetched)
            self->takeList(std::move(*fetched));
        self->showNextPage();
    });
}

void BannerRotation::showNextPage()
{
    if (m_entries.empty())
        return; // still for the rest of the run

    const BannerList::Page page = BannerList::pageOf(m_entries[m_next]);
    ++m_next;
    // Widened before multiplying: 3000000 seconds make 3000000000 ms, more than an int holds, and
    // are capped at INT_MAX.
    const long long milliseconds = static_cast<long long>(page.seconds) * 1000;
    m_timer.setInterval(static_cast<int>(std::min<long long>(milliseconds, INT_MAX)));
    m_showPage(webPage(page.address));
    // A time of 0 keeps the page for good, as a timer that never fires would.
    if (m_timer.interval() > 0)
        m_timer.start();
}

void BannerRotation::takeList(std::vector<std::string> entries)
{
    m_entries.clear();
    for (std::string& entry : entries) {
        // The same conversion as in showNextPage(), so an entry kept here gives a non-empty
        // address there.
        if (!webPage(BannerList::pageOf(entry).address).isEmpty())
            m_entries.push_back(std::move(entry));
    }
}
