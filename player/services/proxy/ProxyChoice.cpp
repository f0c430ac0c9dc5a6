/*
 * Reads the stored proxy choice and writes a new one for both components. Reading starts from the
 * defaults and replaces what it finds, stopping at the first value of the wrong kind. Writing
 * checks the port text completely before it touches the store, then sets the entries of both
 * components in one update.
 */
#include "player/services/proxy/ProxyChoice.h"

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryStore.h"
#include "player/services/proxy/ProxyRegistryKeys.h"

#include <charconv>
#include <string_view>
#include <cstring>

namespace {

// Up to four bytes over the number's little-endian bytes; false for a type
// that holds text or a 32-bit number, or more than four bytes.
bool readFourBytes(const RegistryValue& value, std::uint32_t& number)
{
    // A refused value leaves number as it was.
    if (value.isText() || value.type == RegistryValue::DWord || value.data.size() > 4)
        return false;
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(number >> (8 * i));
    // Only the bytes present are replaced, the lowest first. Over 80 (50 00 00 00) the two stored
    // bytes 90 1F give 8080; a single byte 01 over 8080 gives 0x1F01, or 7937. Empty data keeps
    // the number and still succeeds.
    std::memcpy(bytes, value.data.data(), value.data.size());
    number = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

std::string text(bool on)
{
    return on ? "1" : "0";
}

} // namespace

ProxyChoiceReading readProxyChoice(const RegistryDocument& registry)
{
    using namespace ProxyRegistryKeys;
    ProxyChoiceReading reading;
    // Only the HTTP key is read, as writeProxyChoice gives the MMS key the same values. A missing
    // key or value is no failure: the default stays.
    if (!registry.hasKey(RegistryRoot::CurrentUser, MediaPlayerHttp))
        return reading;
    auto value = [&](const char* name) { return registry.value(RegistryRoot::CurrentUser, MediaPlayerHttp, name); };
    // On failure the caller gets the flag together with whatever was read before it.
    if (const auto style = value(Style); style && !readFourBytes(*style, reading.choice.style)) {
        reading.failed = true;
        return reading;
    }
    if (const auto name = value(Name)) {
        const auto address = name->text();
        if (!address) {
            reading.failed = true;
            return reading;
        }
        reading.choice.address = *address;
    }
    if (const auto port = value(Port); port && !readFourBytes(*port, reading.choice.port))
        reading.failed = true;
    return reading;
}

void writeProxyChoice(RegistryStore& store, std::uint32_t style, const std::string& address, const std::string& portText)
{
    using namespace ProxyRegistryKeys;
    // A decimal port number, blanks before it and a plus sign allowed.
    std::string_view digits = portText;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    // from_chars takes a minus but no plus, so one plus is removed here. "+-5" keeps its plus and
    // is refused below, instead of passing as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    std::int32_t port = 0;
    const char* end = digits.data() + digits.size();
    const auto parsed = std::from_chars(digits.data(), end, port);
    // The whole text must be used up, so "80a" and "80 " are refused, as is a number too large for
    // 32 bits. The error's argument is false for text that is no number and true for a number out
    // of range.
    if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != end)
        throw ProxyPortError(false);
    // Stored as four bytes, -1 would read back as 4294967295.
    if (port < MinProxyPort || port > MaxProxyPort)
        throw ProxyPortError(true);

    store.update([&](RegistryDocument& registry) {
        for (const char* key : {MediaPlayerHttp, MediaPlayerMms}) {
            registry.setValue(RegistryRoot::CurrentUser, key, Style, RegistryValue::binaryNumber(style));
            registry.setValue(RegistryRoot::CurrentUser, key, Name, RegistryValue::string(address));
            registry.setValue(RegistryRoot::CurrentUser, key, Port,
                              RegistryValue::binaryNumber(static_cast<std::uint32_t>(port)));
        }
        registry.setValue(RegistryRoot::CurrentUser, MediaPlayerPreferences, Changed, RegistryValue::binaryNumber(1));
        const auto given = style == static_cast<std::uint32_t>(ProxyStyle::Given);
        const auto browser = style == static_cast<std::uint32_t>(ProxyStyle::Browser);
        registry.setValue(RegistryRoot::ClassesRoot, RealHost, "", RegistryValue::string(address));
        // Stored as typed, leading blanks included, while the first component gets the parsed
        // number; realAudioProxy trims the text when it reads it.
        registry.setValue(RegistryRoot::ClassesRoot, RealPort, "", RegistryValue::string(portText));
        // At most one flag is "1": Given writes "1" and "0", Browser "0" and "1". A different
        // style writes "0" twice, which realAudioProxy reads as a direct connection.
        registry.setValue(RegistryRoot::ClassesRoot, RealSupport, "", RegistryValue::string(text(given)));
        registry.setValue(RegistryRoot::ClassesRoot, RealFromBrowser, "", RegistryValue::string(text(browser)));
    });
}
