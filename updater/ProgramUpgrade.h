#pragma once
// The program upgrade: the server's upgrade list, compared with the installed
// versions, says which files to fetch into temp/; they are checked, then
// installed in the list's order, the player closed first when its own files
// are rewritten.
//
// It installs only names that stay inside the application folder, takes code
// (UpgradeCodeRule says what is code) only from a server whose certificate
// was checked, a program or library only whole and built for this machine,
// replaces every file in one step, and never rewrites the player's files
// while a player runs.

#include "updater/UpdaterJob.h"
#include "updater/UpgradeCodeRule.h"
#include "updater/UpgradeList.h"

#include <functional>
#include <optional>
#include <vector>

class ProgramUpgrade : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    // systemInstall: the programs belong to the system's package manager,
    // which upgrades them.
    ProgramUpgrade(UpdaterJobContext context, const UpgradeCodeRule& codeRule, bool systemInstall);

private:
    using Next = std::function<void(bool succeeded)>;

    void run() override;
    void fetchUpgradeList(Next next);
    // Reads the list's text into m_plan; false when it is not to be trusted,
    // with m_refusedLink set when a link on a name's way is why.
    [[nodiscard]] bool readUpgradeList(const std::string& text);
    void downloadFiles(std::size_t from, Next next);
    // Fetches one file of the plan into temp/; fails when the transfer
    // failed or the file is code that may not come from this server, or
    // not in this shape.
    void downloadFile(const UpgradeEntry& entry, bool secureServer, Next next);
    [[nodiscard]] bool keepDownloaded(const UpgradeEntry& entry, const std::filesystem::path& path, bool secureServer);
    // False when temp/ is a link or not a folder; the message saying so is
    // shown, and refused runs once it is confirmed.
    [[nodiscard]] bool checkDownloadFolder(std::function<void()> refused);
    void installFiles(std::size_t from, Next next);
    void installFile(const UpgradeEntry& entry, Next next);
    // Runs one install step; false, its error reported, when it threw.
    [[nodiscard]] bool succeeds(const std::function<void()>& install);
    [[nodiscard]] bool replaceFile(const UpgradeEntry& entry, const std::filesystem::path& downloaded,
                     const std::filesystem::path& target);
    // Closes the player before its own files are rewritten; asked once per
    // job, a refusal is not asked again. Fails once the job is aborted.
    void closePlayerForInstall(Next next);
    void reportInstalled(bool succeeded);

    const UpgradeCodeRule& m_codeRule;
    bool m_systemInstall = false;
    std::vector<UpgradeEntry> m_plan;
    std::filesystem::path m_refusedLink;
    bool m_installed = true; // the last install's outcome
    std::optional<bool> m_playerClosed; // asked, and the answer
};
