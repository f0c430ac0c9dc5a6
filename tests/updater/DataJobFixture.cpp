/*
 * Builds the station lists and HTTP replies that the updater's data job tests feed to a local
 * server, and reads back what the job left in the application folder. A test registers replies
 * with serve, opens the window with showOnline, which points it at that server, and then compares
 * requests, version, tree and records. Two hooks let it step in during a transfer or a conversion,
 * and small limits make transfers that overrun fail quickly.
 */
#include "tests/updater/DataJobFixture.h"

#include "tests/support/NamedChild.h"

#include "common/ProfileFile.h"
#include "common/StationRecordFile.h"
#include "common/TreeText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace fs = std::filesystem;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives the lines as a server would send them: GB18030 bytes, each line closed by CR LF.
QByteArray stationText(std::initializer_list<const char*> utf8Lines)
{
    std::string text;
    for (const char* line : utf8Lines)
        text += gb(line) + "\r\n";
    return QByteArray::fromStdString(text);
}

QByteArray manyStations(int count)
{
    QByteArray text = stationText({"全球电台", "\tG"});
    for (int i = 0; i < count; ++i)
        text += "\t\tStation" + QByteArray::number(i) + ",http://g/,http://s/" + QByteArray::number(i) + ",1\r\n";
    return text;
}

HttpReply slowBody(int bytes)
{
    HttpReply reply = HttpReply::ok(QByteArray(bytes, 'u'));
    reply.how = HttpReply::Delivery::Slow;
    return reply;
}

// Piece and interval set the pace, so a test can choose whether the size limit or the deadline is
// reached first.
HttpReply endlessBody(int piece, int interval)
{
    HttpReply reply = HttpReply::ok("2002-06-01\r\n");
    reply.how = HttpReply::Delivery::Endless;
    reply.slowPiece = piece;
    reply.slowInterval = interval;
    return reply;
}

void useSmallLimits(UpdaterWindow& form)
{
    UpdaterTransferLimits limits;
    // Pointers let the loop change the fields of limits in place, which must happen before the set
    // is handed to the form. Each of the four transfers gets 65536 bytes and 700 ms.
    for (HttpTransferLimits* each : {&limits.upgradeList, &limits.upgradeFile, &limits.dataIndex, &limits.stationText}) {
        each->maxBytes = 64 * 1024;
        each->deadline = std::chrono::milliseconds(700);
    }
    form.setTransferLimits(limits);
    form.http().setTransferTimeout(std::chrono::milliseconds(300));
}

void onceTransferPasses(UpdaterWindow& form, qint64 bytes, std::function<void()> action)
{
    // The handler must disconnect itself, but its connection is known only after connect returns;
    // the shared pointer gives it a place to find it later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form.http(), &HttpClient::work, &form, [&form, connection, bytes, action](qint64 count) {
        if (count > bytes) {
            // Disconnecting first keeps the action to a single run. The zero timer delays it until
            // the signal has been delivered, so it may cancel or close the form without pulling
            // objects from under the sender.
            QObject::disconnect(*connection);
            QTimer::singleShot(0, &form, action);
        }
    });
}

void onceConversionPasses(UpdaterWindow& form, int position, std::function<void()> action)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(named<QProgressBar>(form, "progressBar"), &QProgressBar::valueChanged, &form,
                                   [&form, connection, position, action](int value) {
                                       // The bar's value alone does not tell a conversion from
                                       // another stage, so the status text has to match too.
                                       if (value > position && named<QLabel>(form, "statusLabel")->text() == text("正在更新数据......")) {
                                           QObject::disconnect(*connection);
                                           QTimer::singleShot(0, &form, action);
                                       }
                                   });
}

UpdaterWindow& DataJobTest::showOnline()
{
    // The list is written before the window is shown, so the window finds the test server in it.
    writeServerList(gb("本地,") + server->url(QStringLiteral("/d/")).toStdString() + "\r\n");
    return show({QStringLiteral("online")});
}

void DataJobTest::serve(const QByteArray& name, HttpReply reply)
{
    server->route("/d/" + name, std::move(reply));
}

QList<QByteArray> DataJobTest::requested() const
{
    QList<QByteArray> names;
    // Strips the three characters of "/d/", so names compare equal to those given to serve.
    for (const QByteArray& path : server->requestedPaths())
        names << path.mid(3);
    return names;
}

std::string DataJobTest::installedVersion() const
{
    // The default text tells an entry that is not there from one that is empty.
    return ProfileFile(appFolder / "Ondalo.ini").readString("Ver", "dtlb.dat", "<absent>");
}

void DataJobTest::setInstalledVersion(const char* version)
{
    ProfileFile(appFolder / "Ondalo.ini").writeString("Ver", "dtlb.dat", version);
}

std::vector<std::string> DataJobTest::treeLines() const
{
    TreeItems items;
    loadTreeFile(appFolder / "dttree.dat", items);
    std::vector<std::string> lines;
    for (const TreeItem& item : items)
        lines.push_back(std::string(static_cast<std::size_t>(item.level), '\t') + item.text);
    return lines;
}

std::vector<std::string> DataJobTest::recordNames() const
{
    std::vector<std::string> names;
    StationRecordFile records(appFolder / "dtlb.dat", StationRecordFile::Mode::ReadOnly);
    for (std::int64_t i = 0; i < records.recordCount(); ++i) {
        StationRecord rec;
        records.readRecordAt(i, rec);
        // Names stay in the bytes of the file, so expected Chinese names have to go through gb().
        names.push_back(rec.name);
    }
    return names;
}

// Checks that the window is ready for another try. It also expects no data files at all, so it
// suits tests that began without installed data.
void DataJobTest::expectFailedWith(const UpdaterWindow& form, const char* status)
{
    EXPECT_EQ(text(status), named<QLabel>(form, "statusLabel")->text());
    EXPECT_TRUE(named<QPushButton>(form, "startButton")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(form, "cancelButton")->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(fs::exists(appFolder / "dtlb.dat"));
    EXPECT_FALSE(fs::exists(appFolder / "dttree.dat"));
}
