#pragma once
// The updater's hold on the player: closing every running player before its
// files are rewritten (each saves its tree and settings as it closes), and
// starting it again from the application folder afterwards.

#include <filesystem>
#include <functional>

// The player's window title, by which its close requests are addressed.
extern const char* const PlayerTitle;
// The player's executable in the application folder.
extern const char* const PlayerExecutable;

class PlayerLink {
public:
    explicit PlayerLink(std::filesystem::path appDir);

    bool Running() const;

    // Asks every running player to close, again and again until none is
    // left; no time limit. Events are processed meanwhile; it returns at once
    // when aborted() holds, before a request or while one is waiting.
    void Close(const std::function<bool()>& aborted) const;

    // Starts the player of the application folder with no arguments, unless
    // one runs already or there is no such program. True when started.
    bool Start() const;

private:
    std::filesystem::path FAppDir;
};
