/*
 * Turns comma-separated text into caption and address rows, and supplies one built-in row.
 * readServerList loads the whole file and hands its bytes to parseServerList, whose rows own
 * copies of their text. No row is checked or dropped on the way, so a caller can meet empty
 * captions and empty addresses.
 */
#include "updater/ServerList.h"

#include "common/StationText.h"
#include "platform/FileErrors.h"
#include "platform/Gb18030Codec.h"
#include "platform/text/TextLines.h"

#include <QCoreApplication>

#include <fstream>
#include <iterator>

ServerRow defaultServerRow()
{
    return {Gb18030Codec::fromUnicode(QCoreApplication::translate("ServerList", "升级服务器")),
            std::string("https://") + ONDALO_UPDATE_HOST + "/Ondalo/update/"};
}

std::vector<ServerRow> parseServerList(std::string_view content)
{
    std::vector<ServerRow> rows;
    for (const std::string& line : splitLines(content)) {
        const std::string_view text(line);
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            rows.push_back({std::string(), std::string(trimBlanks(text))});
        } else {
            rows.push_back({std::string(trimBlanks(text.substr(0, comma))),
                            std::string(trimBlanks(text.substr(comma + 1)))});
        }
    }
    return rows;
}

std::optional<std::vector<ServerRow>> readServerList(const std::filesystem::path& path)
{
    std::error_code error;
    // With an error_code a failed status query returns false instead of throwing, so it too ends
    // as nullopt.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw FileOpenError(path);
    try {
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return parseServerList(content);
    } catch (const std::ios_base::failure&) {
        throw FileOpenError(path);
    }
}
