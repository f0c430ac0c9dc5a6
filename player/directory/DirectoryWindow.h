#pragma once
// 查找电台: searches the public station directory and feeds the catalogue.
// It opens on the most listened stations of the user's country (of every
// country when the locale names none or the directory has none of it).
// A search starts after a short pause in typing or on Enter and never waits
// in the window; the rows of the one before go at once. Results come a page
// at a time as the list scrolls, or as End asks for the last row; a request
// that failed says why and can be repeated (重试). Enter or
// a double click plays a result through the main window's playback; 添加到电台列表
// adds the selected results to the catalogue (DirectoryStationAdder.h).

#include "platform/media/ProxyLookup.h"
#include "player/directory/DirectoryQuery.h"
#include "player/directory/DirectoryStation.h"

#include <QDialog>

#include <functional>

class CatalogueNode;
class DirectoryClient;
class DirectoryResultModel;
class FaviconCache;
class NodeSelection;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class StationCatalogue;
class StationPictures;
struct MediaProxy;

namespace DirectoryJson {
struct StationList;
}

class DirectoryWindow : public QDialog {
    Q_OBJECT
public:
    // What the window works on, owned by the main window.
    struct Host {
        StationCatalogue* catalogue = nullptr;
        NodeSelection* selection = nullptr;
        // Plays a stream address as the station named, as a typed address plays.
        std::function<void(const QString& name, const QString& url)> play;
        // Whether the tree file may be replaced (not when the start could
        // not read it); stations are added with their tree saved.
        std::function<bool()> treeFileWritable;
        // How the proxy choice answers, as for the streams.
        ProxyLookup proxiesFor;
        // Where the pictures of stations played or added are noted; may be null.
        StationPictures* stationPictures = nullptr;
        // The user's country (ISO 3166-1), whose stations the window opens
        // on; empty: those of every country.
        QString homeCountry;
    };

    static constexpr int DefaultPageSize = 500;
    static constexpr int TypingPauseMs = 400;

    DirectoryWindow(Host host, const MediaProxy& proxy, QWidget* parent = nullptr);
    ~DirectoryWindow() override;

    DirectoryClient& client() { return *m_client; }
    DirectoryResultModel& results() { return *m_results; }
    void setPageSize(int rows) { m_pageSize = rows; }

    // Searches now for what the controls say.
    void searchNow();
    // Shows what the window opens on: the most listened stations.
    void showMostListened();
    // Sends the request that failed again.
    void retry();
    // Makes the last row current, asking for the pages after it while
    // there are more (up to the list's cap).
    void goToLastRow();
    // Plays the current result.
    void playCurrent();
    // Adds the selected results to the catalogue.
    void addSelected();

Q_SIGNALS:
    // A page of results is in the list (for the benchmark and tests).
    void resultsShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void startSearch(const DirectoryQuery& query);
    void send(const DirectoryQuery& request);
    void fetchMore();
    void onStationsFound(const DirectoryQuery& query, const DirectoryJson::StationList& list);
    void onSearchFailed(const QString& problem);
    void onListFound(DirectoryList list, const DirectoryCategories& categories);
    void showCount();
    DirectoryQuery queryFromControls() const;

    Host m_host;
    DirectoryClient* m_client = nullptr;
    FaviconCache* m_pictures = nullptr;
    DirectoryResultModel* m_results = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QComboBox* m_countryFilter = nullptr;
    QComboBox* m_languageFilter = nullptr;
    QComboBox* m_tagFilter = nullptr;
    QComboBox* m_orderChoice = nullptr;
    QCheckBox* m_hideBrokenBox = nullptr;
    QTableView* m_resultView = nullptr;
    QLabel* m_statusLine = nullptr;
    QPushButton* m_playButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_retryButton = nullptr;
    QTimer* m_typingPause = nullptr;
    DirectoryQuery m_query;
    DirectoryQuery m_lastRequest; // what retry() sends again
    bool m_mostListened = false;  // the rows are the opening list, not a search's
    bool m_toLastRow = false;     // End is waiting for the next page
    int m_nextOffset = 0;
    int m_pageSize = DefaultPageSize;
    bool m_more = false;
    bool m_listsAsked = false;
};
