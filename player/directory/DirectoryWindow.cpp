/*
 * Runs the search dialog: it turns the controls into a DirectoryQuery, sends it, and shows the
 * answer page by page in a table from which stations are played or added. Searches start in
 * startSearch(), which resets the paging state and empties the table; send() remembers the request
 * so that retry() can repeat it. Answers arrive in onStationsFound(), which works out the next
 * offset, and the model's moreWanted() leads to fetchMore() for the following page. m_query,
 * m_nextOffset and m_more describe the running search and must change together. The first showing
 * loads the most listened stations and the lists for the filters.
 */
#include "player/directory/DirectoryWindow.h"

#include "common/NodeSelection.h"
#include "platform/EnterKey.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/LabelledField.h"
#include "platform/NamedComboBoxAccessible.h"
#include "platform/ObjectNames.h"
#include "player/directory/DirectoryClient.h"
#include "player/directory/DirectoryResultModel.h"
#include "player/directory/DirectoryStationAdder.h"
#include "player/directory/FaviconCache.h"
#include "player/directory/StationPictures.h"
#include "player/transfer/CatalogueImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A few names for the status line; the rest as "…".
QString someNames(const QStringList& names)
{
    // Five names or fewer are shown in full; of seven, the first five are followed by the
    // ellipsis.
    constexpr int Shown = 5;
    QString text = names.mid(0, Shown).join(QStringLiteral("、"));
    if (names.size() > Shown)
        text += QStringLiteral("…");
    return text;
}

} // namespace

DirectoryWindow::DirectoryWindow(Host host, const MediaProxy& proxy, QWidget* parent)
    : QDialog(parent), m_host(std::move(host))
{
    m_client = new DirectoryClient(this);
    m_client->setProxy(proxy, m_host.proxiesFor);
    m_pictures = new FaviconCache(FaviconCache::defaultFolder(), FaviconCache::DefaultFolderLimit, this);
    m_pictures->setProxy(proxy, m_host.proxiesFor);
    // Model and timer must exist before createControls(), which gives the model to the view and
    // connects the search box to the timer.
    m_results = new DirectoryResultModel(m_pictures, this);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMs);
    createControls();

    connect(m_typingPause, &QTimer::timeout, this, &DirectoryWindow::searchNow);
    connect(m_client, &DirectoryClient::stationsFound, this, &DirectoryWindow::onStationsFound);
    connect(m_client, &DirectoryClient::searchFailed, this, &DirectoryWindow::onSearchFailed);
    connect(m_client, &DirectoryClient::listFound, this, &DirectoryWindow::onListFound);
    // A filter list that fails is a side matter: its message appears if the status line is empty
    // and never replaces what a search has written there. The filter then keeps its "全部" entry.
    connect(m_client, &DirectoryClient::listFailed, this, [this](DirectoryList, const QString& problem) {
        if (m_statusLine->text().isEmpty())
            m_statusLine->setText(problem);
    });
    connect(m_results, &DirectoryResultModel::moreWanted, this, &DirectoryWindow::fetchMore);
}

DirectoryWindow::~DirectoryWindow() = default;

void DirectoryWindow::createControls()
{
    setWindowTitle(tr("查找电台"));
    if (parentWidget())
        setFont(parentWidget()->font());
    resize(760, 480);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(tr("电台名"));
    m_searchEdit->setClearButtonEnabled(true);
    m_orderChoice = new NamedComboBox(this);
    // The item data carries the enum value that queryFromControls() casts back, so entries can be
    // moved or renamed without touching the query.
    m_orderChoice->addItem(tr("投票最多"), static_cast<int>(DirectoryQuery::Order::Votes));
    m_orderChoice->addItem(tr("收听最多"), static_cast<int>(DirectoryQuery::Order::ClickCount));
    m_orderChoice->addItem(tr("按电台名"), static_cast<int>(DirectoryQuery::Order::Name));
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(tr("查找(&S)"), this);
    labelField(searchLabel, m_searchEdit);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_searchEdit, 1);
    auto* orderLabel = new QLabel(tr("排序(&O)"), this);
    labelField(orderLabel, m_orderChoice);
    searchRow->addWidget(orderLabel);
    searchRow->addWidget(m_orderChoice);

    const auto filter = [this](const QString& caption, QHBoxLayout* row) {
        QComboBox* box = new NamedComboBox(this);
        // This entry has no data, so currentData() converts to an empty list or string and
        // queryFromControls() leaves that condition out.
        box->addItem(tr("全部"));
        box->setMinimumContentsLength(12);
        // The width follows the minimum length set above and not the longest item, so the layout
        // stays put when onListFound() fills in long names.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* label = new QLabel(caption, this);
        labelField(label, box);
        row->addWidget(label);
        row->addWidget(box, 1);
        return box;
    };
    auto* filterRow = new QHBoxLayout;
    m_countryFilter = filter(tr("国家(&C)"), filterRow);
    m_languageFilter = filter(tr("语言(&L)"), filterRow);
    m_tagFilter = filter(tr("标签(&T)"), filterRow);

    m_hideBrokenBox = new QCheckBox(tr("不显示目录上次检查时无法播放的电台(&H)"), this);
    // Checked before its signal is connected further down, so setting the default starts no
    // search.
    m_hideBrokenBox->setChecked(true);

    m_resultView = new QTableView(this);
    m_resultView->setModel(m_results);
    m_resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultView->setWordWrap(false);
    m_resultView->setAlternatingRowColors(true);
    m_resultView->verticalHeader()->hide();
    // Fixed row heights and column widths: 10 000 rows are never measured.
    m_resultView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The taller of a line of text and a picture, with a little room around it.
    m_resultView->verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 6, FaviconCache::Size + 4));
    m_resultView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_resultView->horizontalHeader()->setStretchLastSection(false);
    m_resultView->setColumnWidth(DirectoryResultModel::NameColumn, 260);
    m_resultView->setColumnWidth(DirectoryResultModel::CountryColumn, 120);
    m_resultView->setColumnWidth(DirectoryResultModel::TagsColumn, 220);
    m_resultView->setColumnWidth(DirectoryResultModel::CodecColumn, 60);
    m_resultView->setColumnWidth(DirectoryResultModel::BitrateColumn, 50);
    m_resultView->setIconSize(QSize(FaviconCache::Size, FaviconCache::Size));

    m_statusLine = new QLabel(this);
    m_statusLine->setWordWrap(true);
    m_statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_playButton = new QPushButton(tr("播放(&P)"), this);
    m_addButton = new QPushButton(tr("添加到电台列表(&A)"), this);
    m_retryButton = new QPushButton(tr("重试(&Y)"), this);
    // send() hides it again with the next request and onSearchFailed() shows it.
    m_retryButton->hide(); // until a request fails
    for (QPushButton* button : {m_playButton, m_addButton, m_retryButton})
        button->setAutoDefault(false); // Enter searches or plays, never presses a button
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_statusLine, 1);
    bottomRow->addWidget(m_retryButton);
    bottomRow->addWidget(m_playButton);
    bottomRow->addWidget(m_addButton);

    auto* column = new QVBoxLayout(this);
    column->addLayout(searchRow);
    column->addLayout(filterRow);
    // The results' caption leads Alt+R to the list, as the other captions do.
    auto* resultsLabel = new QLabel(tr("查找结果(&R)"), this);
    labelField(resultsLabel, m_resultView);
    auto* resultsRow = new QHBoxLayout;
    resultsRow->addWidget(resultsLabel);
    resultsRow->addStretch(1);
    resultsRow->addWidget(m_hideBrokenBox);
    column->addLayout(resultsRow);
    column->addWidget(m_resultView, 1);
    column->addLayout(bottomRow);

    // Each edit restarts the single-shot timer, so a word typed without a pause of TypingPauseMs
    // gives one search, not one per letter. textEdited is not sent when the program sets the text.
    // Enter does not wait for the timer.
    connect(m_searchEdit, &QLineEdit::textEdited, m_typingPause, qOverload<>(&QTimer::start));
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &DirectoryWindow::searchNow);
    // activated comes from the user's choice alone, so refilling a box in onListFound() does not
    // start a search.
    for (QComboBox* box : {m_countryFilter, m_languageFilter, m_tagFilter, m_orderChoice})
        connect(box, qOverload<int>(&QComboBox::activated), this, &DirectoryWindow::searchNow);
    connect(m_hideBrokenBox, &QCheckBox::toggled, this, &DirectoryWindow::searchNow);
    connect(m_resultView, &QAbstractItemView::doubleClicked, this, &DirectoryWindow::playCurrent);
    connect(m_playButton, &QPushButton::clicked, this, &DirectoryWindow::playCurrent);
    connect(m_addButton, &QPushButton::clicked, this, &DirectoryWindow::addSelected);
    connect(m_retryButton, &QPushButton::clicked, this, &DirectoryWindow::retry);
    // Both widgets pass their key presses through eventFilter() first: Down from the search box,
    // Enter and End from the table.
    m_searchEdit->installEventFilter(this);
    m_resultView->installEventFilter(this);

    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back.
    setTabOrder(m_searchEdit, m_orderChoice);
    setTabOrder(m_orderChoice, m_countryFilter);
    setTabOrder(m_countryFilter, m_languageFilter);
    setTabOrder(m_languageFilter, m_tagFilter);
    setTabOrder(m_tagFilter, m_hideBrokenBox);
    setTabOrder(m_hideBrokenBox, m_resultView);
    setTabOrder(m_resultView, m_playButton);
    setTabOrder(m_playButton, m_addButton);
    setTabOrder(m_addButton, m_retryButton);
    m_searchEdit->setFocus();

    nameObjects({{this, "directoryWindow"},
                 {m_searchEdit, "searchEdit"},
                 {m_orderChoice, "orderChoice"},
                 {m_countryFilter, "countryFilter"},
                 {m_languageFilter, "languageFilter"},
                 {m_tagFilter, "tagFilter"},
                 {m_hideBrokenBox, "hideBrokenBox"},
                 {m_resultView, "resultView"},
                 {m_statusLine, "statusLine"},
                 {m_playButton, "playButton"},
                 {m_addButton, "addButton"},
                 {m_retryButton, "retryButton"}});
}

void DirectoryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_searchEdit->setFocus();
    // The lists and the first search are requested once in the window's life. Showing it again
    // keeps the rows and filters as they were and just moves the focus to the search box.
    if (m_listsAsked)
        return;
    m_listsAsked = true;
    showMostListened();
    m_client->fetchList(DirectoryList::Countries);
    m_client->fetchList(DirectoryList::Languages);
    m_client->fetchList(DirectoryList::Tags);
}

bool DirectoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Down leads from the search box to the first result, as in a list of suggestions. Without
    // rows the key is left to the edit field.
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && m_results->rowCount() > 0) {
        m_resultView->setFocus();
        m_resultView->selectRow(0);
        return true;
    }
    if (watched == m_resultView && isEnterPress(event)) {
        playCurrent();
        return true;
    }
    if (watched == m_resultView && event->type() == QEvent::KeyPress) {
        // A table's End goes to the last column; in a list of stations the
        // last station is what is wanted, with or without Ctrl.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and the keypad flag are masked out and anything left over rejects the key: End and
        // Ctrl+End go to the last row, while Shift+End stays with the table and extends the
        // selection.
        if (key->key() == Qt::Key_End && !(key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))) {
            goToLastRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

DirectoryQuery DirectoryWindow::queryFromControls() const
{
    DirectoryQuery query;
    query.name = m_searchEdit->text().trimmed();
    // onListFound() stores name and code as a pair for each country. "全部" gives an empty list, so
    // the size check leaves both fields unset; the code can itself be empty, and then the name is
    // what identifies the country.
    const QStringList country = m_countryFilter->currentData().toStringList();
    if (country.size() == 2) {
        query.country = country.at(0);
        query.countryCode = country.at(1);
    }
    query.language = m_languageFilter->currentData().toString();
    query.tag = m_tagFilter->currentData().toString();
    query.order = static_cast<DirectoryQuery::Order>(m_orderChoice->currentData().toInt());
    query.hideBroken = m_hideBrokenBox->isChecked();
    // A single page never asks for more rows than the table can hold.
    query.limit = std::min(m_pageSize, DirectoryResultModel::MaxRows);
    query.offset = 0;
    return query;
}

void DirectoryWindow::searchNow()
{
    // From here on an empty answer is reported as such, and showCount() uses the wording for
    // searches; with the flag left set, onStationsFound() could replace the user's search by the
    // worldwide list.
    m_mostListened = false;
    startSearch(queryFromControls());
}

void DirectoryWindow::showMostListened()
{
    // Set before the search starts, because onStationsFound() and showCount() read it when the
    // answer comes. The home country is tried first; if it has no stations, the worldwide list
    // follows.
    m_mostListened = true;
    startSearch(DirectoryQuery::mostListened(m_host.homeCountry));
}

void DirectoryWindow::startSearch(const DirectoryQuery& query)
{
    // A search started by Enter or a filter also covers the text just typed; a timer left running
    // would send the same search again.
    m_typingPause->stop();
    m_query = query;
    // Paging belongs to this window, so limit and offset are set here whatever the caller's query
    // held.
    m_query.limit = std::min(m_pageSize, DirectoryResultModel::MaxRows);
    m_query.offset = 0;
    m_nextOffset = 0;
    m_more = false;
    // A wish to reach the end belonged to the old rows; kept, it would make the new search load
    // page after page.
    m_toLastRow = false;
    m_pictures->clearQueue();
    // The rows of the search before are no answer to this one: none is
    // played or added while it runs.
    m_results->clear();
    m_statusLine->setText(tr("正在查找…"));
    send(m_query);
}

void DirectoryWindow::send(const DirectoryQuery& request)
{
    // Kept whole, with offset and limit, so that retry() repeats the very page that failed and not
    // the search from its start.
    m_lastRequest = request;
    m_retryButton->hide();
    m_client->search(request);
}

void DirectoryWindow::retry()
{
    // Offset 0 is the first page of a search; any other offset continues a list whose rows are
    // still shown.
    m_statusLine->setText(m_lastRequest.offset == 0 ? tr("正在查找…") : tr("正在读取更多电台…"));
    send(m_lastRequest);
}

void DirectoryWindow::goToLastRow()
{
    const int rows = m_results->rowCount();
    if (rows == 0)
        return;
    // Without a current cell the column is -1, which would make an invalid index; max() turns it
    // into column 0.
    const int column = std::max(0, m_resultView->currentIndex().column());
    m_resultView->selectionModel()->setCurrentIndex(m_results->index(rows - 1, column),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_resultView->scrollToBottom(); // the view may ask for the next page itself
    // While pages remain, the jump goes on: onStationsFound() calls this method again after each
    // further page. If pages held 100 and 250 stations matched, the current row would move to the
    // 100th, the 200th and then the 250th, where the short page clears m_more and ends the chain.
    m_toLastRow = m_more;
    // Does nothing if scrolling to the bottom has already made the view ask, since the model lets
    // one request through at a time.
    if (m_toLastRow)
        m_results->fetchMore({});
}

void DirectoryWindow::fetchMore()
{
    if (!m_more)
        return;
    // Starts from m_query and not from the controls, which may have been edited since; pages of
    // two different searches must not mix. The offset is m_nextOffset and not the row count that
    // moreWanted() carries, because skipped entries count in the directory but have no row. With
    // 9,950 rows, the limit is at most 50.
    DirectoryQuery next = m_query;
    next.offset = m_nextOffset;
    // No more is asked for than the list still takes.
    next.limit = std::min(m_pageSize, DirectoryResultModel::MaxRows - m_results->rowCount());
    m_statusLine->setText(tr("正在读取更多电台…"));
    send(next);
}

void DirectoryWindow::onStationsFound(const DirectoryQuery& query, const DirectoryJson::StationList& list)
{
    // Skipped entries count as answered. With a limit of 100, 97 stations and 3 skipped make a
    // full page and move the offset on by 100; counting the 97 alone would end the list early.
    const int answered = static_cast<int>(list.stations.size()) + list.skipped;
    const bool pageFull = answered >= query.limit;
    m_nextOffset = query.offset + answered;
    // Applies to the opening list alone, never to a search by the user. The test for a country
    // code keeps it from repeating: a worldwide list that comes back empty is shown as empty.
    if (m_mostListened && query.offset == 0 && answered == 0 && !query.countryCode.isEmpty()) {
        // The directory has none of the user's country: every country's, then.
        startSearch(DirectoryQuery::mostListened());
        return;
    }
    // Offset 0 answers a new search and replaces the rows; a later page is added below them and
    // leaves the scroll position alone.
    if (query.offset == 0) {
        m_results->setStations(list.stations, pageFull);
        m_resultView->scrollToTop();
    } else {
        m_results->appendStations(list.stations, pageFull);
    }
    // Read after the model has taken the page, since isFull() depends on the rows now in it.
    m_more = pageFull && !m_results->isFull();
    showCount();
    // Carries on the jump that goToLastRow() began. A first page never triggers it, as
    // startSearch() has dropped the wish.
    if (m_toLastRow && query.offset > 0)
        goToLastRow();
    Q_EMIT resultsShown();
}

void DirectoryWindow::showCount()
{
    if (m_results->rowCount() == 0) {
        m_statusLine->setText(tr("没有找到电台。"));
        return;
    }
    // Whole sentences, each translated as one.
    const int rows = m_results->rowCount();
    // The order of the cases matters: the opening list has its own wording however many rows it
    // has, and a full table is tested before m_more, which is false by then and would make the
    // count look complete. For a country without a known name, the code itself is shown.
    if (m_mostListened && m_query.countryCode.isEmpty())
        m_statusLine->setText(tr("这是全世界收听最多的电台。输入电台名或选择国家，可以查找其他电台。"));
    else if (m_mostListened)
        m_statusLine->setText(tr("这是%1收听最多的电台。输入电台名或选择国家，可以查找其他电台。")
                                  .arg(DirectoryResultModel::countryName(m_query.countryCode, m_query.countryCode)));
    else if (m_results->isFull())
        m_statusLine->setText(tr("已列出 %1 个电台，列表不再加长：要看其余的电台，请缩小查找范围。").arg(rows));
    else if (m_more)
        m_statusLine->setText(tr("找到 %1 个电台。向下滚动看更多。").arg(rows));
    else
        m_statusLine->setText(tr("找到 %1 个电台。").arg(rows));
}

void DirectoryWindow::onSearchFailed(const QString& problem)
{
    m_more = false;
    m_toLastRow = false;
    // Still 0 when no page of this search has brought anything, so there are no rows worth
    // keeping. If a later page fails, the rows already listed stay and can be played or added.
    if (m_nextOffset == 0)
        m_results->clear();
    // m_lastRequest is left alone, because the button shown next sends it again.
    m_statusLine->setText(problem);
    m_retryButton->show();
}

void DirectoryWindow::onListFound(DirectoryList list, const DirectoryCategories& categories)
{
    QComboBox* box = list == DirectoryList::Countries ? m_countryFilter
        : list == DirectoryList::Languages           ? m_languageFilter
                                                     : m_tagFilter;
    // Countries by their names in the interface's language; the directory's
    // English name is still what a search asks for when a country has no code.
    const auto shownName = [list](const DirectoryCategory& category) {
        return list == DirectoryList::Countries ? DirectoryResultModel::countryName(category.code, category.name)
                                                : category.name;
    };
    // Sorted in a copy by the captions the user sees, so countries follow the order of the
    // interface's language and not that of the directory's English names.
    DirectoryCategories sorted = categories;
    if (list != DirectoryList::Tags) // tags come most used first
        std::sort(sorted.begin(), sorted.end(), [&](const DirectoryCategory& a, const DirectoryCategory& b) {
            return QString::localeAwareCompare(shownName(a), shownName(b)) < 0;
        });
    // The whole caption, count included, since that is what findText() compares further down.
    const QString chosen = box->currentText();
    box->clear();
    box->addItem(tr("全部"));
    for (const DirectoryCategory& category : sorted) {
        const QString caption = QStringLiteral("%1 (%2)").arg(shownName(category)).arg(category.stationCount);
        // The data must match what queryFromControls() reads: a pair of name and code for
        // countries, a plain string for languages and tags. The caption, such as "Jazz (12)", is
        // never sent.
        if (list == DirectoryList::Countries)
            box->addItem(caption, QStringList{category.name, category.code});
        else
            box->addItem(caption, category.name);
    }
    // findText() gives -1 when the earlier choice is not in the new list; max() then selects entry
    // 0, "全部".
    box->setCurrentIndex(std::max(0, box->findText(chosen)));
}

void DirectoryWindow::playCurrent()
{
    // Plays the current row, even if several are selected.
    const QModelIndex current = m_resultView->currentIndex();
    if (!current.isValid())
        return;
    // A reference into the model's rows, not a copy: nothing called below may reset the results
    // before countClick() has read the uuid.
    const DirectoryStation& station = m_results->station(current.row());
    if (m_host.stationPictures)
        m_host.stationPictures->remember(station.streamUrl, station.favicon);
    if (m_host.play)
        m_host.play(station.name, station.streamUrl);
    // The directory asks its clients to count each play.
    m_client->countClick(station.uuid);
}

void DirectoryWindow::addSelected()
{
    QModelIndexList rows = m_resultView->selectionModel()->selectedRows();
    // Without a selected row the current one is taken, so a row reached by keyboard can still be
    // added.
    if (rows.isEmpty() && m_resultView->currentIndex().isValid())
        rows << m_resultView->currentIndex();
    if (rows.isEmpty() || !m_host.catalogue) {
        m_statusLine->setText(tr("请先选择要添加的电台。"));
        return;
    }
    // selectedRows() promises no order. Sorted by row, stations are added as listed, and of two
    // with the same name the upper one keeps it while the lower gets " (2)".
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    DirectoryStations chosen;
    for (const QModelIndex& row : rows)
        chosen << m_results->station(row.row());
    try {
        // Thrown inside the try block, so a tree file that cannot be written is reported in the
        // same way as a failed save, and before the catalogue is touched.
        if (m_host.treeFileWritable && !m_host.treeFileWritable())
            throw FileCreateError(m_host.catalogue->treeFile());
        CatalogueNode* selected = m_host.selection ? m_host.selection->selectedNode() : nullptr;
        const DirectoryAddition result = addDirectoryStations(*m_host.catalogue, selected, chosen);
        // Reached after a successful save only. Pictures are remembered for all the chosen
        // stations, including those already present or refused.
        if (m_host.stationPictures)
            for (const DirectoryStation& station : std::as_const(chosen))
                m_host.stationPictures->remember(station.streamUrl, station.favicon);
        // One sentence per outcome that occurred, so a mixed selection reports its added, present
        // and refused stations side by side.
        QStringList sentences;
        if (!result.added.isEmpty() && result.group)
            sentences << tr("已把 %1 个电台添加到组“%2”。")
                             .arg(result.added.size())
                             .arg(Gb18030Codec::toUnicode(result.group->text()));
        if (!result.present.isEmpty())
            sentences << tr("电台列表里已有这些电台的播放网址，没有再添加：%1。").arg(someNames(result.present));
        if (!result.refused.isEmpty())
            sentences << tr("播放网址超过 %1 字节，没有添加：%2。")
                             .arg(RecordLayout::PlayUrlCapacity)
                             .arg(someNames(result.refused));
        if (result.shortened > 0)
            sentences << tr("%1 个电台名超过 %2 字节，按整字截短了。").arg(result.shortened).arg(RecordLayout::NameCapacity);
        if (result.guidesLeftOut > 0)
            sentences << tr("%1 个电台的主页网址超过 %2 字节，没有作为节目表网址。")
                             .arg(result.guidesLeftOut)
                             .arg(RecordLayout::PlayBillUrlCapacity);
        // Set when stray bytes of the record file were put aside during the save; the user is told
        // where they are.
        if (!result.keptTail.empty())
            sentences << partialRecordKeptText(result.keptTail);
        m_statusLine->setText(sentences.join(QLatin1Char(' ')));
    } catch (const std::exception& error) {
        // addDirectoryStations() has taken its nodes out again before the exception arrives here,
        // so the message holds for the whole selection.
        m_statusLine->setText(tr("电台没有添加：%1").arg(QString::fromUtf8(error.what())));
    }
}
