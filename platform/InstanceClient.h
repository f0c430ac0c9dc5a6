#pragma once
// A later start's side of the one-player rule: hands its arguments to the
// running player and waits for its answer.

#include <QString>
#include <QStringList>

#include <chrono>

class InstanceClient {
public:
    enum class Result {
        Delivered,    // the running player took the arguments
        NotListening, // nobody listens (yet, or any more): claim again
        NoAnswer,     // connected, but no answer before the deadline
    };

    static Result handOver(const QString& dataFolder, const QStringList& arguments,
                           std::chrono::steady_clock::time_point deadline);
};
