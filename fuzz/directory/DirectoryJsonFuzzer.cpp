// An answer of the station directory, read as a station list and as a list
// of countries, languages or tags.
//
// Whatever the input: no crash; either a problem and no entries, or entries
// that each have a name and (stations) an http(s) stream address; no text
// longer than the reader's limit or holding a line break.

#include "fuzz/common/FuzzSupport.h"
#include "player/directory/DirectoryJson.h"

namespace {

bool isOneShortLine(const QString& text)
{
    return text.size() <= DirectoryJson::MaxTextLength && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DirectoryJson::StationList stations = DirectoryJson::readStations(json);
    FUZZ_REQUIRE(stations.problem == DirectoryJson::Problem::None || stations.stations.isEmpty());
    // A page of two: never more entries than asked.
    const DirectoryJson::StationList page = DirectoryJson::readStations(json, 2);
    FUZZ_REQUIRE(page.stations.size() + page.skipped <= 2);
    FUZZ_REQUIRE(stations.skipped >= 0);
    for (const DirectoryStation& station : stations.stations) {
        FUZZ_REQUIRE(!station.name.isEmpty());
        FUZZ_REQUIRE(DirectoryJson::isWebAddress(station.streamUrl));
        FUZZ_REQUIRE(station.homepage.isEmpty() || DirectoryJson::isWebAddress(station.homepage));
        FUZZ_REQUIRE(station.bitrate >= 0 && station.votes >= 0 && station.clickCount >= 0);
        for (const QString* text : {&station.name, &station.streamUrl, &station.tags, &station.country, &station.codec})
            FUZZ_REQUIRE(isOneShortLine(*text));
    }
    const DirectoryJson::CategoryList lists = DirectoryJson::readCategories(json);
    FUZZ_REQUIRE(lists.problem == DirectoryJson::Problem::None || lists.categories.isEmpty());
    for (const DirectoryCategory& category : lists.categories) {
        FUZZ_REQUIRE(!category.name.isEmpty() && isOneShortLine(category.name));
        FUZZ_REQUIRE(category.stationCount >= 0);
    }
    return 0;
}
