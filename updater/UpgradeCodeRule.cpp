/*
 * Decides from a file's name, first bytes and size whether an upgrade may bring it. refusesName
 * turns down plugin folders that are not shipped, whatever the server; mayFetch judges by name
 * before a transfer, and acceptsBody judges the bytes that came. Over a server that is not secure,
 * both turn down what the name marks as code, and acceptsBody also what the bytes show to be an
 * ELF file or a script. Over a secure one, a body that is, replaces or is named as machine code
 * must be a complete ELF file for the known machine.
 */
#include "updater/UpgradeCodeRule.h"

#include "updater/UpgradeList.h"

#include <algorithm>
#include <iterator>

namespace {

// The folders below a library path that Qt 6 looks into for plugins (those
// of its modules on Debian, /usr/lib/<triplet>/qt6/plugins, and the wayland-*
// families matched by prefix), the folder of QML modules, and GStreamer's.
constexpr std::string_view PluginFolderNames[] = {
    "accessible", "accessiblebridge", "canbus", "designer", "egldeviceintegrations", "generic",
    "geometryloaders", "geoservices", "iconengines", "imageformats", "multimedia", "networkinformation",
    "platforminputcontexts", "platforms", "platformthemes", "position", "printsupport", "qml", "qmllint",
    "qmltooling", "renderers", "renderplugins", "sceneparsers", "scxmldatamodel", "sensors", "sqldrivers",
    "styles", "texttospeech", "tls", "virtualkeyboard", "webview", "xcbglintegrations", "gstreamer-1.0",
};
constexpr std::string_view WaylandPluginPrefix = "wayland-";

bool endsWith(std::string_view text, std::string_view end)
{
    // The size is compared first: for a shorter text the subtraction would wrap and substr would
    // throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isPluginFolderName(std::string_view segment)
{
    // wayland-shell-integration matches by its prefix, plain wayland does not; the other names
    // must match whole and in case.
    return segment.substr(0, WaylandPluginPrefix.size()) == WaylandPluginPrefix
        || std::find(std::begin(PluginFolderNames), std::end(PluginFolderNames), segment) != std::end(PluginFolderNames);
}

// The folder segments of a name, without its last part.
std::vector<std::string_view> folderSegments(std::string_view name)
{
    std::vector<std::string_view> segments;
    // a/b/c.so gives a and b. The segments are views into the caller's characters and must not
    // outlive them.
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/')) {
        segments.push_back(name.substr(0, slash));
        name.remove_prefix(slash + 1);
    }
    return segments;
}

std::string_view fileNameOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// libx.so, libx.so.6, libx.so.6.0.1
bool isSharedLibraryName(std::string_view fileName)
{
    return endsWith(fileName, ".so") || fileName.find(".so.") != std::string_view::npos;
}

// Files that must be programs or libraries for this machine.
bool namesMachineCode(std::string_view name)
{
    // The two program names are compared with the whole name, so in a subfolder they do not match;
    // a library counts in any folder.
    return name == UpgradeFile::Player || name == UpgradeFile::Updater || isSharedLibraryName(fileNameOf(name));
}

bool startsAsScript(std::string_view head)
{
    return head.substr(0, 2) == "#!";
}

} // namespace

UpgradeCodeRule::UpgradeCodeRule(std::optional<ElfMachine> machine, std::vector<std::string> shippedPluginFolders)
    : m_machine(machine)
    , m_shippedPluginFolders(std::move(shippedPluginFolders))
{
}

bool UpgradeCodeRule::refusesName(std::string_view name) const
{
    const std::vector<std::string_view> folders = folderSegments(name);
    return std::any_of(folders.begin(), folders.end(), [this](std::string_view folder) {
        // With the empty list UpdaterWindow passes, nothing counts as shipped, and
        // platforms/libx.so is refused.
        return isPluginFolderName(folder) && !isShipped(folder);
    });
}

bool UpgradeCodeRule::isCodeName(std::string_view name)
{
    const std::vector<std::string_view> folders = folderSegments(name);
    const std::string_view fileName = fileNameOf(name);
    // Qt reads qt6.conf before qt.conf; a desktop entry's Exec line runs.
    return namesMachineCode(name) || fileName == "qt.conf" || fileName == "qt6.conf" || endsWith(fileName, ".desktop")
        || std::any_of(folders.begin(), folders.end(), isPluginFolderName);
}

bool UpgradeCodeRule::mayFetch(std::string_view name, bool replacesExecutable, bool secureServer) const
{
    // Without a secure server readme.txt may be fetched, but libx.so may not, nor a file that
    // would replace an executable.
    return secureServer || !(replacesExecutable || isCodeName(name));
}

bool UpgradeCodeRule::acceptsBody(std::string_view name, std::string_view head, std::uint64_t size, bool replacesElf,
                                  bool secureServer) const
{
    const bool elf = startsAsElf(head);
    if (!secureServer)
        return !(elf || startsAsScript(head) || isCodeName(name));
    // The old file and the name count as well as the body: an error page sent as libx.so fails
    // here, as does any such body when the machine is unknown.
    if (elf || replacesElf || namesMachineCode(name))
        return m_machine && isCompleteElfFile(head, size, *m_machine);
    return true;
}

bool UpgradeCodeRule::isShipped(std::string_view folder) const
{
    return std::find(m_shippedPluginFolders.begin(), m_shippedPluginFolders.end(), folder)
        != m_shippedPluginFolders.end();
}
