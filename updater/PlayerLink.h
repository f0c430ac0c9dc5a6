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

    bool running() const;

    // Asks every running player to close and waits, with no time limit,
    // until each has handled the request; events are processed meanwhile.
    // True when no player runs any more. False at once when aborted() holds,
    // before a request or while one is waiting; false too when a player
    // handled its request and still runs: it refused (its user chose to keep
    // it when its save failed), and it is not asked again.
    [[nodiscard]] bool close(const std::function<bool()>& aborted) const;

    // Starts the player of the application folder with no arguments, unless
    // one runs already or there is no such program. True when started.
    [[nodiscard]] bool start() const;

private:
    std::filesystem::path m_appDir;
};
