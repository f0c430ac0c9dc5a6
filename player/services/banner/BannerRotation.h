#pragma once
// The banner's rotation: a timer that, at each tick, shows the next page of
// the list for its display time, and fetches the list again after the last
// page. Without pages the rotation stops for good and the page shown stays.
// No widgets here: tests call tick() and read the timer.

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class BannerRotation : public QObject {
    Q_OBJECT
public:
    // The list's entries ("seconds,address"), or nothing when it could not be had.
    using ListReady = std::function<void(std::optional<std::vector<std::string>>)>;
    // Starts fetching the list and calls ready once with it, then or later.
    using FetchList = std::function<void(ListReady ready)>;
    using ShowPage = std::function<void(const QUrl&)>;

    static constexpr std::chrono::milliseconds DefaultFirstDelay{180000};

    BannerRotation(FetchList fetchList, ShowPage showPage,
                   std::chrono::milliseconds firstDelay = DefaultFirstDelay, QObject* parent = nullptr);

    // Arms the timer for the first tick.
    void start();
    // Shows the next page, fetching the list first when every page was shown.
    void tick();

    // Pages to rotate: the entries of the last list that could be had, those
    // naming a web page only.
    const std::vector<std::string>& entries() const { return m_entries; }
    // Index in entries() of the page the next tick shows.
    std::size_t nextEntry() const { return m_next; }
    bool timerActive() const { return m_timer.isActive(); }
    // A fetch started by a tick has not answered yet: no tick starts another.
    bool isFetching() const { return m_fetching; }
    int timerInterval() const { return m_timer.interval(); }

private:
    void takeList(std::vector<std::string> entries);
    void showNextPage();

    FetchList m_fetchList;
    ShowPage m_showPage;
    QTimer m_timer;
    std::vector<std::string> m_entries;
    std::size_t m_next = 0;
    bool m_fetching = false;
};
