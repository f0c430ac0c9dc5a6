#pragma once
// A folder that is one user's alone: what the programs keep there (the
// catalogue, settings, the sockets and lock of the one-player rule) can
// neither be read as planted by another user nor reach one.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

// A folder that the programs refuse to use, or cannot make; the message
// names the folder and says why.
class PrivateFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes folder (0700; the folders above it as the umask has them) when it is
// missing. One that is there must be a real folder (not a link) of owner,
// which no one else may write in: one of owner's that others may write in is
// made 0700; another user's is refused and left as it is. A folder directly
// in userTempFolder() has that one made so first. Throws PrivateFolderError.
// The owner is this process's user but in tests.
void makePrivateFolder(const std::filesystem::path& folder, uid_t owner = ::getuid());

// Where the folders of a user without a home folder go: ondalo-UID in the
// system's temporary folder, where another user may have been first; named
// only, made by makePrivateFolder.
std::filesystem::path userTempFolder();
