#pragma once
// The updater's hold on the player: closing every running player before its
// files are rewritten (each saves its tree and settings as it closes), and
// starting it again from the application folder afterwards.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

class CloseRequestClient;

// The player's window title, by which its close requests are addressed.
extern const char* const PlayerTitle;
// The player's executable in the application folder.
extern const char* const PlayerExecutable;

class PlayerLink {
public:
    explicit PlayerLink(std::filesystem::path appDir);
    ~PlayerLink();

    bool running() const;

    // Asks every running player to close and returns at once; done follows
    // from the event loop of context's thread (unless context is gone), with
    // no time limit, once each has handled the request: true when no player
    // runs any more. False when aborted() holds before a request, or after
    // abortClose() while one is waiting; false too when a player handled its
    // request and still runs: it refused (its user chose to keep it when its
    // save failed), and it is not asked again.
    void close(QObject* context, std::function<bool()> aborted, std::function<void(bool closed)> done);
    // Ends the wait of close() at once.
    void abortClose();

    // Starts the player of the application folder with no arguments, unless
    // one runs already or there is no such program. True when started.
    [[nodiscard]] bool start() const;

private:
    void askRunningPlayers();
    void endClose(bool closed);

    std::filesystem::path m_appDir;
    // While close() waits:
    std::unique_ptr<CloseRequestClient> m_client;
    QPointer<QObject> m_context;
    std::function<bool()> m_aborted;
    std::function<void(bool)> m_done;
    QStringList m_asked;
};
