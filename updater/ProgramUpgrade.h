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

#include "UpdaterJob.h"
#include "UpgradeCodeRule.h"
#include "UpgradeList.h"

#include <optional>
#include <vector>

class ProgramUpgrade : public UpdaterJob {
    Q_DECLARE_TR_FUNCTIONS(UpdaterWindow)
public:
    // systemInstall: the programs belong to the system's package manager,
    // which upgrades them.
    ProgramUpgrade(UpdaterJobContext context, const UpgradeCodeRule& codeRule, bool systemInstall);

    void run();

private:
    bool fetchUpgradeList(std::vector<UpgradeEntry>& plan);
    bool downloadFiles(const std::vector<UpgradeEntry>& plan);
    // Fetches one file of the plan into temp/; false when it failed or is
    // code that may not come from this server, or not in this shape.
    bool downloadFile(const UpgradeEntry& entry, bool secureServer);
    // False, with a message, when temp/ is a link or not a folder.
    bool checkDownloadFolder();
    bool installFiles(const std::vector<UpgradeEntry>& plan);
    bool installFile(const UpgradeEntry& entry);
    // Closes the player before its own files are rewritten; asked once per
    // job, a refusal is not asked again. False once the job is aborted.
    bool closePlayerForInstall();

    const UpgradeCodeRule& m_codeRule;
    bool m_systemInstall = false;
    std::optional<bool> m_playerClosed; // asked, and the answer
};
