#pragma once
// The station data jobs' window against a loopback update server, with
// readers of the station files and the installed data version.

#include "tests/platform/http/LoopbackHttpServer.h"
#include "tests/updater/UpdaterWindowFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

QString text(const char* utf8);

// A station text as a data file holds it: CR LF line ends, data code page.
QByteArray stationText(std::initializer_list<const char*> utf8Lines);
// The top node, one group and count stations named Station<i>.
QByteArray manyStations(int count);

HttpReply slowBody(int bytes);
// A body without end: piece bytes every interval ms.
HttpReply endlessBody(int piece, int interval);
// Limits that endless, trickling and silent transfers reach soon: 64 KiB,
// 0.7 s in all, 0.3 s of silence.
void useSmallLimits(UpdaterWindow& form);

// Once a transfer has passed bytes, do what a user would do then: from the
// event loop, as a click is handled.
void onceTransferPasses(UpdaterWindow& form, qint64 bytes, std::function<void()> action);
// Once the conversion of an online update has passed position, the same.
void onceConversionPasses(UpdaterWindow& form, int position, std::function<void()> action);

class DataJobTest : public UpdaterWindowTest {
protected:
    // The online window with the loopback server's folder /d/ as its one server.
    UpdaterWindow& showOnline();
    void serve(const QByteArray& name, HttpReply reply);
    // The names asked for in the server's folder, in order.
    QList<QByteArray> requested() const;

    std::string installedVersion() const;
    void setInstalledVersion(const char* version);

    std::vector<std::string> treeLines() const;
    std::vector<std::string> recordNames() const;

    // The window is idle again, with status on show and no station file written.
    void expectFailedWith(const UpdaterWindow& form, const char* status);

    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
};
