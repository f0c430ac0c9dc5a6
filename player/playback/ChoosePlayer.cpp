#include "ChoosePlayer.h"

#include "TextFormat.h"

namespace {

constexpr std::string_view RealNames = ".ram .rm .ra .pls";
constexpr std::string_view WindowsMediaNames =
    "asf asx .wm wmx wmp wma wax wmv wvx avi wav mpeg mpg mpe m1v mp2 mpv2 mp2v mpa mp3 m3u mid midi rmi ivf "
    "aif aifc aiff .au snd cda";

bool contains(std::string_view text, std::string_view part)
{
    // find() reports an empty part at position 0, so an empty address matches the first list and
    // gets RealAudioPlayer.
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::int32_t choosePlayer(std::string_view url, std::int32_t playType)
{
    if (playType != 0)
        return playType;
    // The list texts are searched whole, blanks included: "ram" and ".ra"
    // both match the first list.
    const std::string_view tail = url.size() < 3 ? url : url.substr(url.size() - 3);
    if (contains(RealNames, tail))
        return RealAudioPlayer;
    if (contains(WindowsMediaNames, tail) || contains(url, "mms:"))
        return WindowsMediaPlayer;
    if (contains(url, "rtsp:") || contains(url, "pnm:"))
        return RealAudioPlayer;
    const std::string_view rest = url.substr(static_cast<std::size_t>(lastCharPos('/', url)));
    return contains(rest, ".") ? WindowsMediaPlayer : RealAudioPlayer;
}
