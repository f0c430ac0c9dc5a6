#include "platform/InstanceClient.h"

#include "platform/InstanceChannel.h"

#include <QLocalSocket>

#include <algorithm>

namespace {

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

} // namespace

InstanceClient::Result InstanceClient::handOver(const QString& dataFolder, const QStringList& arguments,
                                                std::chrono::steady_clock::time_point deadline)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceChannel::socketPath(dataFolder));
    if (!socket.waitForConnected(std::max(millisecondsUntil(deadline), 1)))
        return socket.state() == QLocalSocket::ConnectingState ? Result::NoAnswer : Result::NotListening;
    socket.write(InstanceChannel::encodeRequest(arguments));
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(std::max(millisecondsUntil(deadline), 1));
        const int left = millisecondsUntil(deadline);
        if (left == 0)
            return Result::NoAnswer;
        if (!socket.waitForReadyRead(left)) {
            if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
                return Result::NotListening; // the player went away while we asked
            if (millisecondsUntil(deadline) == 0)
                return Result::NoAnswer;
        }
        answer += socket.readAll();
    }
    return answer == InstanceChannel::Answer ? Result::Delivered : Result::NotListening;
}
