/*
 * Turns the text of an upgrade list into entries, picks those the program lacks, and decides from
 * the disk where a listed name may be written. Names are checked in two stages: first as text,
 * then against the file system, with links resolved, so a name that reads well but leads out of
 * the folder is still refused. The disk checks use the error_code overloads, and an unexpected
 * error there counts as a refusal. Nothing is kept between calls, so an answer holds only for the
 * disk as it was at that moment.
 */
#include "updater/UpgradeList.h"

#include "platform/text/AsciiText.h"
#include "platform/text/TextLines.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Blanks and control bytes, DEL included, off both ends.
std::string_view trimmed(std::string_view text)
{
    return AsciiText::trim(text, [](char c) { return AsciiText::isSpaceOrControl(c) || c == 0x7f; });
}

fs::path pathOf(std::string_view name)
{
    return fs::path(std::string(name));
}

// The path with every folder of it that exists resolved; the rest as it stands.
bool resolvesInside(const fs::path& folder, const fs::path& target)
{
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (error)
        return false;
    // Compared part by part, not as text: for the folder /app, /app/x/y passes with r left at x,
    // while /apple/x fails because "apple" is not "app".
    auto b = base.begin();
    auto r = resolved.begin();
    for (; b != base.end(); ++b, ++r) {
        if (b->empty() && std::next(b) == base.end())
            break; // a trailing separator of the folder
        if (r == resolved.end() || *r != *b)
            return false;
    }
    return r != resolved.end(); // strictly inside, not the folder itself
}

} // namespace

std::vector<UpgradeEntry> readUpgradeList(std::string_view text)
{
    std::vector<UpgradeEntry> entries;
    for (const std::string& rawLine : splitLines(text)) {
        const std::string_view line = trimmed(rawLine);
        if (line.empty() || line.find_first_of("[]") != std::string_view::npos)
            continue;
        // Later "=" signs stay in the version: "a=b=c" gives the name "a" and the version "b=c".
        // Blanks around the first one stay too.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            entries.push_back({std::string(), std::string(line)});
        else
            entries.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    return entries;
}

std::string defaultInstalledVersion(std::string_view serverVersion)
{
    // Each default has the form it will be compared with: "1.03" beats "1.020301" at its fourth
    // character.
    return serverVersion.find('-') != std::string_view::npos ? "2002-03-01" : "1.020301";
}

bool isNewerVersion(std::string_view serverVersion, std::string_view installedVersion)
{
    // std::string_view compares through char_traits<char>, which compares as unsigned char.
    return installedVersion < serverVersion;
}

std::vector<UpgradeEntry> planUpgrade(const std::vector<UpgradeEntry>& entries,
                                      const InstalledVersionFn& installedVersion)
{
    std::vector<UpgradeEntry> plan;
    for (const UpgradeEntry& entry : entries) {
        // Copied into a string because trimmed only views the callback's temporary result. Without
        // the trim, a stored " 1.2" would sort below "1.2" and the file would count as outdated.
        const std::string installed(trimmed(installedVersion(entry.name, defaultInstalledVersion(entry.version))));
        if (!isNewerVersion(entry.version, installed))
            continue;
        // Also drops the entries already gathered from earlier lines.
        if (entry.name == UpgradeFile::Updater)
            return {entry};
        plan.push_back(entry);
    }
    return plan;
}

bool isPlainRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so as
    // control characters.
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // "a//b" and "a/" both end here, each through an empty segment.
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        // Only as the first segment: "data/temp/x" passes.
        if (first && segment == "temp")
            return false;
        first = false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

bool isSafeInstallTarget(const fs::path& folder, std::string_view name)
{
    if (!isPlainRelativeName(name))
        return false;
    const fs::path target = folder / pathOf(name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    // A missing target is fine, as the upgrade may bring a new file.
    if (error && error != std::errc::no_such_file_or_directory)
        return false;
    if (fs::is_symlink(status))
        return false;
    return resolvesInside(folder, target);
}

fs::path firstLinkOf(const fs::path& folder, std::string_view name)
{
    if (!isPlainRelativeName(name))
        return {};
    fs::path path = folder;
    for (const fs::path& segment : pathOf(name)) {
        path /= segment;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        // A missing part ends the walk, since nothing below it can be a link.
        if (error || fs::is_symlink(status))
            return error ? fs::path() : path;
    }
    return {};
}

bool isOwnSubfolder(const fs::path& folder, std::string_view name)
{
    const fs::path path = folder / pathOf(name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // The status is the link's own, so a link to a directory is no directory here.
    return !error && fs::is_directory(status) && resolvesInside(folder, path);
}

bool isSafeDownloadTarget(const fs::path& folder, std::string_view name)
{
    // The download folder is checked first: were it a link, the second check would resolve both
    // its paths through that link and find the target inside.
    return isOwnSubfolder(folder, DownloadFolderName) && isSafeInstallTarget(folder / DownloadFolderName, name);
}

bool installsProgram(const fs::path& folder, std::string_view name)
{
    if (name == UpgradeFile::Player || name == UpgradeFile::Updater)
        return true;
    std::error_code error;
    // Follows links, so the permissions are those of the file behind the name; a missing file is
    // no program.
    const fs::file_status status = fs::status(folder / pathOf(name), error);
    if (error || !fs::is_regular_file(status))
        return false;
    constexpr fs::perms anyExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExec) != fs::perms::none;
}
