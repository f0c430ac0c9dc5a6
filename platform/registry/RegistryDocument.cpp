/*
 * Turns registry text into keys and values in memory and back again. Parsing joins continued lines
 * into logical ones, expects a header first, then lets each section line choose the key that the
 * value lines below it fill. Writing walks the same list in order, choosing for each value a form
 * that parsing reads. Lookups and changes scan that list and compare names without regard to ASCII
 * case, so a key or value keeps the spelling it was first given. Key paths are stripped of outer
 * backslashes before they are stored or compared.
 */
#include "platform/registry/RegistryDocument.h"

#include "platform/text/AsciiText.h"

#include "platform/registry/RegistryErrors.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view OldHeader = "REGEDIT4";

struct RootName {
    RegistryRoot root;
    std::string_view name;
};
// Parsing and writing both go through this table, so a new root needs a row here: without one its
// sections are refused on reading and written with an empty root name.
constexpr RootName RootNames[] = {
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
};

std::string_view rootName(RegistryRoot root)
{
    for (const auto& entry : RootNames)
        if (entry.root == root)
            return entry.name;
    return {};
}

// Blanks off both ends, and a carriage return the line split left at the end.
std::string_view trimmed(std::string_view text)
{
    return AsciiText::trimEnd(AsciiText::trimStart(text, AsciiText::isSpaceOrTab),
                              [](char c) { return AsciiText::isSpaceOrTab(c) || c == '\r'; });
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Reads the text of a quoted string starting at text[pos] == '"'; pos ends
// after the closing quote. Only \\ and \" are escapes, as in the files we write.
std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos)
{
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        // Steps over the backslash so that the line below adds the character it protects. Before
        // any other character the backslash is ordinary text: \n stays two characters.
        if (c == '\\' && pos + 1 < text.size() && (text[pos + 1] == '\\' || text[pos + 1] == '"'))
            ++pos;
        out += text[pos];
    }
    return std::nullopt;
}

// Callers pass at most 8 for maxDigits, which is what keeps the 32-bit sum from overflowing. No
// digits at all is a failure, not zero.
std::optional<std::uint32_t> readHexNumber(std::string_view digits, std::size_t maxDigits)
{
    digits = trimmed(digits);
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t number = 0;
    for (const char c : digits) {
        const int digit = (c >= '0' && c <= '9') ? c - '0'
            : (c >= 'a' && c <= 'f')             ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')             ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    return number;
}

std::optional<std::string> readHexBytes(std::string_view list)
{
    std::string bytes;
    list = trimmed(list);
    // An empty list is a valid value of no bytes, as in "hex:". Past this point each comma needs a
    // byte on both sides, so "01," fails on its empty last item.
    if (list.empty())
        return bytes;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = list.find(',', pos);
        const auto byte = readHexNumber(list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos), 2);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (comma == std::string_view::npos)
            return bytes;
        pos = comma + 1;
    }
}

// The value after "=": a quoted string, dword:, hex: or hex(type):.
std::optional<RegistryValue> readValue(std::string_view data)
{
    data = trimmed(data);
    if (startsWith(data, "\"")) {
        std::size_t pos = 0;
        auto text = readQuoted(data, pos);
        // Anything but blanks after the closing quote makes the whole value invalid.
        if (!text || !trimmed(data.substr(pos)).empty())
            return std::nullopt;
        return RegistryValue::string(*text);
    }
    if (startsWith(data, "dword:")) {
        const auto number = readHexNumber(data.substr(6), 8);
        if (!number)
            return std::nullopt;
        return RegistryValue::dword(*number);
    }
    std::uint32_t type = RegistryValue::Binary;
    if (startsWith(data, "hex(")) {
        const std::size_t close = data.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "hex(2):41,00" close is 5, so the type is the single digit at index 4, and the bytes
        // start at index 7.
        const auto number = readHexNumber(data.substr(4, close - 4), 8);
        if (!number)
            return std::nullopt;
        type = *number;
        data.remove_prefix(close + 2);
    } else if (startsWith(data, "hex:")) {
        data.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    auto bytes = readHexBytes(data);
    if (!bytes)
        return std::nullopt;
    // A string written as bytes (it held line breaks) reads back as text.
    if (type == RegistryValue::String)
        return RegistryValue::string(utf16LeToUtf8(*bytes));
    return RegistryValue{type, *bytes};
}

std::string quotedText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string hexList(std::string_view bytes)
{
    std::string out;
    char buffer[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast to unsigned char matters: a negative char would widen to an int and print as
        // eight digits, which the buffer would cut short. Four bytes hold the comma, two digits
        // and the final NUL.
        std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", static_cast<unsigned char>(bytes[i]));
        out += buffer;
    }
    return out;
}

std::string valueText(const RegistryValue& value)
{
    char buffer[32];
    switch (value.type) {
    case RegistryValue::String: {
        // A line break cannot stand inside a quoted line: such text goes as bytes.
        const bool plain = value.data.find_first_of(std::string_view("\0\n", 2)) == std::string::npos;
        return plain ? quotedText(value.data) : "hex(1):" + hexList(utf8ToUtf16Le(value.data));
    }
    case RegistryValue::Binary:
        return "hex:" + hexList(value.data);
    case RegistryValue::DWord:
        // The bytes are stored lowest first, so the loop runs from the last one down: 34 12 00 00
        // becomes dword:00001234. Data of another length cannot be shown that way and falls
        // through to the general hex form, which keeps the type and the exact bytes.
        if (value.data.size() == 4) {
            std::uint32_t number = 0;
            for (int i = 3; i >= 0; --i)
                number = number << 8 | static_cast<unsigned char>(value.data[i]);
            std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
            return buffer;
        }
        break;
    default:
        break;
    }
    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
    return buffer + hexList(value.data);
}

} // namespace

// Strips outer backslashes only; doubled ones inside the path stay, and a path of nothing but
// backslashes becomes empty, which stands for the root itself.
std::string normalizedKeyPath(std::string_view path)
{
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return std::string(path);
}

bool sameRegistryName(std::string_view a, std::string_view b)
{
    return AsciiText::equalsIgnoringCase(a, b);
}

RegistryDocument RegistryDocument::parse(std::string_view text)
{
    // A UTF-8 byte order mark would otherwise become part of the first line and make the header
    // comparison fail.
    if (startsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    RegistryDocument document;
    // Keys and values found by name in maps as they are read, so that a file
    // of many keys or of one key with many values reads in linear time.
    std::unordered_map<std::string, std::size_t> keyAt;   // root, lower-case path
    std::unordered_map<std::string, std::size_t> valueAt; // key number, lower-case name
    // An index and not a pointer, because adding a key may move the whole vector.
    std::optional<std::size_t> key;
    bool headerSeen = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // One logical line: a hex list goes on after a line ending in "\".
        std::string line;
        // Errors in a joined line name the physical line where it began; the NUL check below names
        // the exact one.
        const int firstLine = lineNumber + 1;
        while (pos < text.size()) {
            // A last line without a line feed ends at the text's end; pos then lies past the end
            // and stops both loops.
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            std::string_view part = trimmed(text.substr(pos, end - pos));
            pos = end + 1;
            ++lineNumber;
            if (part.find('\0') != std::string_view::npos)
                throw RegistryParseError(lineNumber, "NUL character");
            // Only a line that got this far holds "=hex" already.
            const bool continued = !part.empty() && part.back() == '\\'
                && (!line.empty() || part.find("=hex") != std::string_view::npos);
            if (continued) {
                part.remove_suffix(1);
                line += part;
                continue;
            }
            line += part;
            break;
        }
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == ';')
            continue;
        // Blank lines and comments may come before the header, since they are skipped above. Text
        // made of nothing else gives an empty document.
        if (!headerSeen) {
            if (content != Header && content != OldHeader)
                throw RegistryParseError(firstLine, "not a registry file");
            headerSeen = true;
            continue;
        }
        if (content.front() == '[') {
            if (content.back() != ']' || content.size() < 3)
                throw RegistryParseError(firstLine, "unfinished key name");
            const std::string_view name = content.substr(1, content.size() - 2);
            if (name.front() == '-')
                throw RegistryParseError(firstLine, "key removal is not supported");
            const std::size_t slash = name.find('\\');
            // Without a backslash slash is npos, and substr then takes the whole name as the root.
            const std::string_view root = name.substr(0, slash);
            const RootName* found = nullptr;
            for (const auto& entry : RootNames)
                if (sameRegistryName(entry.name, root))
                    found = &entry;
            if (!found)
                throw RegistryParseError(firstLine, "unknown root " + std::string(root));
            const std::string path = normalizedKeyPath(slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1));
            // The root's number in front keeps equal paths under different roots apart. A section
            // that appears twice goes on filling the first one, whose spelling stays.
            const auto [known, added] = keyAt.emplace(std::to_string(static_cast<int>(found->root)) + '\\' + AsciiText::toLower(path),
                                                      document.m_keys.size());
            if (added)
                document.m_keys.push_back({found->root, path, {}});
            key = known->second;
            continue;
        }
        if (!key)
            throw RegistryParseError(firstLine, "value outside a key");
        std::string name;
        std::size_t at = 0;
        // "@" leaves the name empty, so it means the same entry as a quoted empty name.
        if (content.front() == '@') {
            at = 1;
        } else if (content.front() == '"') {
            auto quotedName = readQuoted(content, at);
            if (!quotedName)
                throw RegistryParseError(firstLine, "unfinished value name");
            name = *quotedName;
        } else {
            throw RegistryParseError(firstLine, "not a key or a value");
        }
        const std::string_view rest = trimmed(content.substr(at));
        if (rest.empty() || rest.front() != '=')
            throw RegistryParseError(firstLine, "\"=\" missing");
        auto value = readValue(rest.substr(1));
        if (!value)
            throw RegistryParseError(firstLine, "value not understood");
        auto& values = document.m_keys[*key].values;
        // The key's number and a backslash come first, so the same name under two keys gives two
        // map entries; the number holds digits only, so it cannot run into the name. When a name
        // repeats within a key, the later value replaces the earlier one in its old place.
        const auto [known, added] = valueAt.emplace(std::to_string(*key) + '\\' + AsciiText::toLower(name), values.size());
        if (added)
            values.push_back({std::move(name), std::move(*value)});
        else
            values[known->second].value = std::move(*value);
    }
    return document;
}

// The newer header is written even if the text that was parsed had the old one. Keys without
// values still get their section line, so they survive a round trip.
std::string RegistryDocument::toText() const
{
    std::string out = std::string(Header) + "\n\n";
    for (const Key& key : m_keys) {
        out += "[" + std::string(rootName(key.root)) + (key.path.empty() ? "" : "\\") + key.path + "]\n";
        for (const Entry& entry : key.values)
            out += (entry.name.empty() ? std::string("@") : quotedText(entry.name)) + "=" + valueText(entry.value) + "\n";
        out += "\n";
    }
    return out;
}

bool RegistryDocument::hasKey(RegistryRoot root, std::string_view path) const
{
    // An ancestor counts as present although it has no entry of its own: with "Software\App"
    // stored, "software" is found.
    const std::string wanted = normalizedKeyPath(path);
    for (const Key& key : m_keys) {
        if (key.root != root || key.path.size() < wanted.size())
            continue;
        if (!sameRegistryName(std::string_view(key.path).substr(0, wanted.size()), wanted))
            continue;
        // The match must end at a path boundary, or "Soft" would be found through "Software". An
        // empty path matches as soon as the root holds any key.
        if (key.path.size() == wanted.size() || wanted.empty() || key.path[wanted.size()] == '\\')
            return true;
    }
    return false;
}

// Finds exact paths, not ancestors, unlike hasKey. The pointer goes into the vector and is good
// only until a key is added.
const RegistryDocument::Key* RegistryDocument::findKey(RegistryRoot root, std::string_view path) const
{
    const std::string wanted = normalizedKeyPath(path);
    for (const Key& key : m_keys)
        if (key.root == root && sameRegistryName(key.path, wanted))
            return &key;
    return nullptr;
}

// The reference stays good only until another key is added, so use it before the next call that
// may create one.
RegistryDocument::Key& RegistryDocument::ensureKey(RegistryRoot root, std::string_view path)
{
    const std::string wanted = normalizedKeyPath(path);
    for (Key& key : m_keys)
        if (key.root == root && sameRegistryName(key.path, wanted))
            return key;
    m_keys.push_back({root, wanted, {}});
    return m_keys.back();
}

// Hands back a copy, so later changes to the document do not touch it. A missing key and a missing
// value look the same to the caller.
std::optional<RegistryValue> RegistryDocument::value(RegistryRoot root, std::string_view path,
                                                     std::string_view name) const
{
    if (const Key* key = findKey(root, path))
        for (const Entry& entry : key->values)
            if (sameRegistryName(entry.name, name))
                return entry.value;
    return std::nullopt;
}

void RegistryDocument::setValue(RegistryRoot root, std::string_view path, std::string_view name, RegistryValue value)
{
    Key& key = ensureKey(root, path);
    for (Entry& entry : key.values) {
        // Only the value is replaced; the entry's place and the spelling of its name stay, so the
        // written text keeps its order.
        if (sameRegistryName(entry.name, name)) {
            entry.value = std::move(value);
            return;
        }
    }
    key.values.push_back({std::string(name), std::move(value)});
}
