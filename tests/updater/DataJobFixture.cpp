#include "DataJobFixture.h"

#include "ProfileFile.h"
#include "RadioInfoU.h"
#include "TreeText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace fs = std::filesystem;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray StationText(std::initializer_list<const char*> utf8Lines)
{
    std::string text;
    for (const char* line : utf8Lines)
        text += Gb(line) + "\r\n";
    return QByteArray::fromStdString(text);
}

QByteArray ManyStations(int count)
{
    QByteArray text = StationText({"全球电台", "\tG"});
    for (int i = 0; i < count; ++i)
        text += "\t\tStation" + QByteArray::number(i) + ",http://g/,http://s/" + QByteArray::number(i) + ",1\r\n";
    return text;
}

HttpReply SlowBody(int bytes)
{
    HttpReply reply = HttpReply::Ok(QByteArray(bytes, 'u'));
    reply.How = HttpReply::Delivery::Slow;
    return reply;
}

void OnceTransferPasses(TupdateForm& form, qint64 bytes, std::function<void()> action)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&form.HTTP(), &HttpClient::Work, &form, [&form, connection, bytes, action](qint64 count) {
        if (count > bytes) {
            QObject::disconnect(*connection);
            QTimer::singleShot(0, &form, action);
        }
    });
}

void OnceConversionPasses(TupdateForm& form, int position, std::function<void()> action)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form,
                                   [&form, connection, position, action](int value) {
                                       if (value > position && form.nameLbl->text() == Text("正在更新数据......")) {
                                           QObject::disconnect(*connection);
                                           QTimer::singleShot(0, &form, action);
                                       }
                                   });
}

TupdateForm& DataJobTest::ShowOnline()
{
    WriteServerList(Gb("本地,") + Server->Url(QStringLiteral("/d/")).toStdString() + "\r\n");
    return Show({QStringLiteral("online")});
}

void DataJobTest::Serve(const QByteArray& name, HttpReply reply)
{
    Server->Route("/d/" + name, std::move(reply));
}

QList<QByteArray> DataJobTest::Requested() const
{
    QList<QByteArray> names;
    for (const QByteArray& path : Server->RequestedPaths())
        names << path.mid(3);
    return names;
}

std::string DataJobTest::InstalledVersion() const
{
    return ProfileFile(App / "Ondalo.ini").ReadString("Ver", "dtlb.dat", "<absent>");
}

void DataJobTest::SetInstalledVersion(const char* version)
{
    ProfileFile(App / "Ondalo.ini").WriteString("Ver", "dtlb.dat", version);
}

std::vector<std::string> DataJobTest::TreeLines() const
{
    TreeItems items;
    LoadTreeFile(App / "dttree.dat", items);
    std::vector<std::string> lines;
    for (const TreeItem& item : items)
        lines.push_back(std::string(static_cast<std::size_t>(item.Level), '\t') + item.Text);
    return lines;
}

std::vector<std::string> DataJobTest::RecordNames() const
{
    std::vector<std::string> names;
    TRadioInfoStream records(App / "dtlb.dat", TRadioInfoStream::Mode::ReadOnly);
    for (bool more = records.RecordCount() > 0; more; more = records.Next()) {
        TRadioInfo rec;
        records.ReadRecord(rec);
        names.push_back(rec.Name);
    }
    return names;
}

void DataJobTest::ExpectFailedWith(const TupdateForm& form, const char* status)
{
    EXPECT_EQ(Text(status), form.nameLbl->text());
    EXPECT_TRUE(form.startBtn->isEnabled());
    EXPECT_FALSE(form.cancelBtn->isEnabled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(fs::exists(App / "dtlb.dat"));
    EXPECT_FALSE(fs::exists(App / "dttree.dat"));
}
