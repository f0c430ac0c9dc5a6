#include "platform/InstanceClient.h"

#include "platform/FileHandle.h"
#include "platform/InstanceChannel.h"
#include "platform/PeerCredentials.h"

#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits for events on the socket until the deadline; false when it passed first.
bool waitFor(int handle, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        pollfd entry{handle, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return true; // the next call on the socket says what is wrong
    }
}

} // namespace

// Blocking, with the deadline: a later start has nothing else to do while it
// waits, and no event loop runs yet.
InstanceClient::Result InstanceClient::handOver(const QString& dataFolder, const QStringList& arguments,
                                                std::chrono::steady_clock::time_point deadline, uid_t user,
                                                const QString& activationToken)
{
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath(dataFolder));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return Result::NotListening;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const FileHandle socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return Result::NotListening;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full backlog: the player is there but does not take connections.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return Result::NotListening;
        if (!waitFor(socket.get(), POLLOUT, deadline))
            return Result::NoAnswer;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return Result::NotListening;
    }
    // The addresses and files may carry tokens: they go to the user's own
    // player or nowhere.
    const std::optional<uid_t> listener = peerUser(socket.get());
    if (!listener)
        return Result::NotListening;
    if (*listener != user)
        return Result::OtherUser;
    const QByteArray request = InstanceChannel::encodeRequest(arguments, activationToken);
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t count = ::send(socket.get(), request.constData() + sent, static_cast<size_t>(request.size() - sent),
                                     MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(socket.get(), POLLOUT, deadline))
                return Result::NoAnswer;
        } else if (count < 0 && errno != EINTR) {
            return Result::NotListening; // the player went away while we asked
        }
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!waitFor(socket.get(), POLLIN, deadline))
            return Result::NoAnswer;
        char chunk[64];
        const ssize_t count = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (count > 0)
            answer.append(chunk, count);
        else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Result::Refused;
        if (answer.size() > qsizetype(sizeof InstanceChannel::Answer))
            break;
    }
    return answer == InstanceChannel::Answer ? Result::Delivered : Result::Refused;
}
