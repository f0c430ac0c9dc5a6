#pragma once
// The proxy choice as the settings registry holds it, read and written by the
// rules both player components expect.

#include <cstdint>
#include <stdexcept>
#include <string>

class RegistryDocument;
class RegistryStore;

// How the player components reach the network.
enum class ProxyStyle : std::uint32_t {
    None = 0,    // directly
    Browser = 1, // through the desktop's proxy settings
    Given = 2,   // through the proxy named by address and port
};

struct ProxyChoice {
    std::uint32_t style = static_cast<std::uint32_t>(ProxyStyle::None); // any stored number
    std::string address;                                               // UTF-8
    std::uint32_t port = 80;
};

struct ProxyChoiceReading {
    ProxyChoice choice;
    // A value of the wrong type or size stopped the reading; choice holds
    // what was read before it.
    bool failed = false;
};

// The first component's HTTP values, as the settings dialog shows them: style
// 0 and port 80 unless stored; a style or port is up to four bytes laid over
// the number's little-endian bytes; text, a 32-bit number or more than four
// bytes is a read error, as is an address that is not text.
ProxyChoiceReading readProxyChoice(const RegistryDocument& registry);

// The ports a proxy can listen on.
inline constexpr int MinProxyPort = 1;
inline constexpr int MaxProxyPort = 65535;

// A port text that is not a number from MinProxyPort to MaxProxyPort:
// nothing was written.
class ProxyPortError : public std::runtime_error {
public:
    explicit ProxyPortError(bool isNumber)
        : std::runtime_error(isNumber ? "port out of range" : "port is not a number"), m_isNumber(isNumber) {}
    // A number, outside the range.
    bool isNumber() const { return m_isNumber; }

private:
    bool m_isNumber;
};

// Writes the choice for both components in one replacement of the store: the
// first component's HTTP and MMS values and its change flag, then the second
// component's host, port text (as typed), proxy flag and browser flag. The
// address and port go in whatever the style. Throws ProxyPortError before
// writing anything, RegistryWriteError when the store cannot be written.
void writeProxyChoice(RegistryStore& store, std::uint32_t style, const std::string& address, const std::string& portText);
