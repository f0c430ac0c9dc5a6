#pragma once
// A later start's side of the one-player rule: hands its arguments to the
// running player and waits for its answer.

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>

class InstanceClient {
public:
    enum class Result {
        Delivered,    // the running player took the arguments
        NotListening, // nobody listens (yet, or any more): claim again
        NoAnswer,     // connected, but no answer before the deadline
        OtherUser,    // the listener runs as another user: it was sent nothing
        Refused,      // the listener closed without an answer: it went away, or
                      // it is a player before tokens, which refuses one
    };

    // Hands the arguments (and the activation token, where there is one)
    // over only to a listener that runs as user (this process's user but in
    // tests), as the player takes them only from its own user.
    static Result handOver(const QString& dataFolder, const QStringList& arguments,
                           std::chrono::steady_clock::time_point deadline, uid_t user = ::getuid(),
                           const QString& activationToken = QString());
};
