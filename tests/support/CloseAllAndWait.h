#pragma once
// Asks every running player to close, as the updater does, and runs the
// event loop until each has handled its request (or went away). A QProcess
// may see its program end in that loop: wait on its state afterwards, since
// waitForFinished() answers false for a program that already ended.

#include "platform/CloseRequestClient.h"
#include "tests/support/WaitFor.h"

#include <QObject>

inline bool closeAllAndWait(CloseRequestClient& client, int milliseconds = 30000)
{
    bool handled = false;
    const QMetaObject::Connection noted =
        QObject::connect(&client, &CloseRequestClient::allHandled, [&handled] { handled = true; });
    client.requestCloseAll();
    const bool done = waitFor([&handled] { return handled; }, milliseconds);
    QObject::disconnect(noted);
    return done;
}
