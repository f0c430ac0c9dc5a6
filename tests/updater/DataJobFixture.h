#pragma once
// The station data jobs' window against a loopback update server, with
// readers of the station files and the installed data version.

#include "LoopbackHttpServer.h"
#include "UpdateFormFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

QString Text(const char* utf8);

// A station text as a data file holds it: CR LF line ends, data code page.
QByteArray StationText(std::initializer_list<const char*> utf8Lines);
// The top node, one group and count stations named Station<i>.
QByteArray ManyStations(int count);

HttpReply SlowBody(int bytes);

// Once a transfer has passed bytes, do what a user would do then: from the
// event loop, as a click is handled.
void OnceTransferPasses(TupdateForm& form, qint64 bytes, std::function<void()> action);
// Once the conversion of an online update has passed position, the same.
void OnceConversionPasses(TupdateForm& form, int position, std::function<void()> action);

class DataJobTest : public UpdateFormTest {
protected:
    // The online window with the loopback server's folder /d/ as its one server.
    TupdateForm& ShowOnline();
    void Serve(const QByteArray& name, HttpReply reply);
    // The names asked for in the server's folder, in order.
    QList<QByteArray> Requested() const;

    std::string InstalledVersion() const;
    void SetInstalledVersion(const char* version);

    std::vector<std::string> TreeLines() const;
    std::vector<std::string> RecordNames() const;

    // The window is idle again, with status on show and no station file written.
    void ExpectFailedWith(const TupdateForm& form, const char* status);

    std::unique_ptr<LoopbackHttpServer> Server = std::make_unique<LoopbackHttpServer>();
};
