#pragma once
// The start of a program that runs once per user and data folder: it either
// becomes the running one or hands its arguments to the one that is.

#include <QStringList>

#include <chrono>

class InstanceServer;

enum class StartOutcome {
    Run,        // this process is the one (or no lock can be had here): go on
    HandedOver, // the running one took the arguments: end
    NoAnswer,   // one is running but did not answer in time: end, touching nothing
    OtherUser,  // another user's program listens at the socket: end, it got nothing
};

// Claims server's lock, or else hands arguments (and the activation token,
// where there is one) to its holder, trying again while the holder is not
// listening yet (it is starting) or is going away, for at most patience. A
// holder that refuses the token (a player from before tokens, still running
// after an install) is asked again without it. Throws PrivateFolderError when the runtime folder is
// not the user's alone: no player may start then, nor hand anything over.
StartOutcome claimOrHandOver(InstanceServer& server, const QString& dataFolder, const QStringList& arguments,
                             std::chrono::milliseconds patience, const QString& activationToken = QString());
