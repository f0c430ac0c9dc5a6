#pragma once
// Where a running window of ours can be asked to close: a local socket per
// process in a folder only the user can enter, named from the window title.

#include <QString>

namespace CloseRequestChannel {
// The user's private socket folder, made so when missing (makePrivateFolder).
// Throws PrivateFolderError when it is not the user's alone.
QString socketFolder();
// The stem every socket of windows with that title starts with.
QString socketStem(const QString& title);
// This process's socket for that title; throws as socketFolder() does.
QString socketPath(const QString& title, qint64 pid);
// The request and its answer on the wire.
constexpr char Request[] = "CLOSE\n";
constexpr char Answer[] = "DONE\n";
} // namespace CloseRequestChannel
