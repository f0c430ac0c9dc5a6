/*
 * Loops between claiming the lock and handing the arguments to its holder until one succeeds,
 * another user answers or the time is up. Claiming again in each round lets this process take over
 * when the holder has gone.
 */
#include "platform/SingleInstanceStart.h"

#include "platform/InstanceClient.h"
#include "platform/InstanceServer.h"

#include <unistd.h>

#include <thread>

namespace {
constexpr std::chrono::milliseconds RetryPause{100};
}

StartOutcome claimOrHandOver(InstanceServer& server, const QString& dataFolder, const QStringList& arguments,
                             std::chrono::milliseconds patience, const QString& activationToken)
{
    QString token = activationToken;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Every result but Taken means run, so a lock that cannot be had does not stop the start.
        if (server.claim() != InstanceServer::Claim::Taken)
            return StartOutcome::Run;
        switch (InstanceClient::handOver(dataFolder, arguments, deadline, ::getuid(), token)) {
        case InstanceClient::Result::Delivered:
            return StartOutcome::HandedOver;
        case InstanceClient::Result::NoAnswer:
            return StartOutcome::NoAnswer;
        case InstanceClient::Result::OtherUser:
            return StartOutcome::OtherUser;
        case InstanceClient::Result::Refused:
            token.clear();
            break;
        case InstanceClient::Result::NotListening:
            break;
        }
        // Checked after the attempt, so even a patience of zero gets one claim and one hand-over.
        if (std::chrono::steady_clock::now() >= deadline)
            return StartOutcome::NoAnswer;
        std::this_thread::sleep_for(RetryPause);
    }
}
