#pragma once
// One running player per user and data folder. The first start holds a lock
// file and listens on a local socket beside it; a later start finds the lock
// taken, hands its arguments over the socket and ends. Both live in the
// user's private runtime folder, named from the data folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace InstanceChannel {
// The lock file and the socket of the player that keeps its data in dataFolder;
// throw PrivateFolderError when the runtime folder is not the user's alone.
QString lockPath(const QString& dataFolder);
QString socketPath(const QString& dataFolder);

// The request: a header line, each argument on a line of its own
// (percent-encoded, so a line break in a file name stays inside it), and an
// empty line. The answer is one line.
QByteArray encodeRequest(const QStringList& arguments);
// The arguments once the whole request has arrived; nothing while it is
// incomplete. Throws std::invalid_argument for what is not a request.
std::optional<QStringList> decodeRequest(const QByteArray& received);
constexpr char Answer[] = "OK\n";
// A request longer than this is refused, so a stray client cannot grow us.
constexpr qsizetype MaxRequestBytes = 1 << 20;
} // namespace InstanceChannel
