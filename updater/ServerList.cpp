#include "ServerList.h"

#include "FileErrors.h"
#include "Gb18030Codec.h"
#include "StationText.h"
#include "TextLines.h"

#include <fstream>
#include <iterator>

ServerRow DefaultServerRow()
{
    return {Gb18030Codec::FromUnicode(QStringLiteral("升级服务器")),
            std::string("https://") + ONDALO_UPDATE_HOST + "/Ondalo/update/"};
}

std::vector<ServerRow> ParseServerList(std::string_view content)
{
    std::vector<ServerRow> rows;
    for (const std::string& line : SplitLines(content)) {
        const std::string_view text(line);
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            rows.push_back({std::string(), std::string(TrimBlanks(text))});
        } else {
            rows.push_back({std::string(TrimBlanks(text.substr(0, comma))),
                            std::string(TrimBlanks(text.substr(comma + 1)))});
        }
    }
    return rows;
}

std::optional<std::vector<ServerRow>> ReadServerList(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EFOpenError(path);
    try {
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return ParseServerList(content);
    } catch (const std::ios_base::failure&) {
        throw EFOpenError(path);
    }
}
