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

// What a later start hands over: its arguments, and the activation token
// its desktop gave it (XDG_ACTIVATION_TOKEN), with which a Wayland
// compositor lets the running player's window come to the front.
struct Request {
    QStringList arguments;
    QString activationToken;
};

// The request: a header line, the token on a line of its own where there is
// one (the header says which), each argument on a line of its own (each
// line percent-encoded, so a line break in a file name stays inside it),
// and an empty line. A request without a token is the one a player before
// tokens reads. The answer is one line.
QByteArray encodeRequest(const QStringList& arguments, const QString& activationToken = QString());
// The request once it has arrived whole; nothing while it is incomplete.
// Throws std::invalid_argument for what is not a request.
std::optional<Request> decodeRequest(const QByteArray& received);
constexpr char Answer[] = "OK\n";
// A request longer than this is refused, so a stray client cannot grow us.
constexpr qsizetype MaxRequestBytes = 1 << 20;
} // namespace InstanceChannel
