// A banner list from the advertisement server, read into entries and each
// entry taken apart as the rotation does.
//
// Whatever the input: no crash; at most MaxEntries entries, each holding a
// comma and no line break; a display time of 0 or more; an address that
// passes the check begins with http:// or https://.

#include "fuzz/common/FuzzSupport.h"
#include "platform/text/AsciiText.h"
#include "player/services/banner/BannerList.h"

namespace {

bool startsWithWebScheme(std::string_view address)
{
    return AsciiText::startsWithIgnoringCase(address, "http://") || AsciiText::startsWithIgnoringCase(address, "https://");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content = inputBytes(data, size);
    const std::vector<std::string> entries = BannerList::readEntries(content);
    FUZZ_REQUIRE(entries.size() <= BannerList::MaxEntries);
    for (const std::string& entry : entries) {
        FUZZ_REQUIRE(entry.find(',') != std::string::npos);
        FUZZ_REQUIRE(entry.find_first_of("\r\n") == std::string::npos);
        const BannerList::Page page = BannerList::pageOf(entry);
        FUZZ_REQUIRE(page.seconds >= 0);
        if (BannerList::isWebPageAddress(page.address))
            FUZZ_REQUIRE(startsWithWebScheme(page.address));
    }
    // The input itself, taken as one entry or one address.
    const BannerList::Page page = BannerList::pageOf(content);
    FUZZ_REQUIRE(page.seconds >= 0);
    if (BannerList::isWebPageAddress(content))
        FUZZ_REQUIRE(startsWithWebScheme(content) && content.find_first_of("\r\n ") == std::string_view::npos);
    return 0;
}
