// An upgrade list from a server, read and planned against a folder that
// holds a few files, a folder and links pointing out of it.
//
// Whatever the input: no crash; every name the check lets through is a
// plain relative path whose target lies inside the folder and is no link;
// the plan holds entries of the list, in list order, each newer than its
// installed version, and a newer updater alone.

#include "fuzz/common/FuzzSupport.h"
#include "updater/UpgradeList.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path& folder()
{
    static const fs::path folder = [] {
        const fs::path root = scratchFilePath().parent_path();
        const fs::path app = root / "app";
        fs::create_directories(app / "docs");
        fs::create_directories(root / "outside");
        std::ofstream(app / "docs" / "a.txt") << "a";
        std::ofstream(app / "Ondalo") << "p";
        std::error_code ignored;
        fs::create_directory_symlink(root / "outside", app / "away", ignored);
        fs::create_symlink(root / "outside" / "victim", app / "link", ignored);
        return app;
    }();
    return folder;
}

bool hasSegment(std::string_view name, std::string_view segment)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        if (name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start) == segment)
            return true;
        if (slash == std::string_view::npos)
            return false;
        start = slash + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<UpgradeEntry> entries = readUpgradeList(inputBytes(data, size));
    for (const UpgradeEntry& entry : entries) {
        FUZZ_REQUIRE(entry.name.find_first_of("[]\r\n") == std::string::npos);
        const bool plain = isPlainRelativeName(entry.name);
        if (plain) {
            FUZZ_REQUIRE(!entry.name.empty() && entry.name.front() != '/');
            FUZZ_REQUIRE(entry.name.find('\\') == std::string::npos);
            FUZZ_REQUIRE(!hasSegment(entry.name, "..") && !hasSegment(entry.name, ".") && !hasSegment(entry.name, ""));
        }
        if (isSafeInstallTarget(folder(), entry.name)) {
            FUZZ_REQUIRE(plain);
            FUZZ_REQUIRE(!fs::is_symlink(fs::symlink_status(folder() / entry.name)));
            FUZZ_REQUIRE(entry.name.rfind("away/", 0) != 0 && entry.name != "link");
        }
        (void)installsProgram(folder(), entry.name);
    }

    // Installed: every other entry at its own version.
    const auto installed = [](const std::string& name, const std::string& defaultVersion) {
        return name.size() % 2 == 0 ? std::string("1.5") : defaultVersion;
    };
    const std::vector<UpgradeEntry> plan = planUpgrade(entries, installed);
    std::size_t from = 0;
    for (const UpgradeEntry& entry : plan) {
        while (from < entries.size() && !(entries[from] == entry))
            ++from;
        FUZZ_REQUIRE(from < entries.size()); // an entry of the list, in order
        ++from;
        FUZZ_REQUIRE(isNewerVersion(entry.version, installed(entry.name, defaultInstalledVersion(entry.version))));
        if (entry.name == UpgradeFile::Updater)
            FUZZ_REQUIRE(plan.size() == 1);
    }
    return 0;
}
