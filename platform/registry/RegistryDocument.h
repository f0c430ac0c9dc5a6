#pragma once
// The settings registry in memory: keys under two roots, each with named
// values in the order they were written, and its text form, the ".reg"
// syntax (a header line, "[ROOT\key\path]" sections, "name"=value lines).
// Key and value names compare without regard to the case of ASCII letters,
// as the programs that use them expect (their names are all ASCII).

#include "platform/registry/RegistryValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RegistryRoot { CurrentUser, ClassesRoot };

class RegistryDocument {
public:
    struct Entry {
        std::string name; // empty: the key's default value
        RegistryValue value;
    };
    struct Key {
        RegistryRoot root;
        std::string path; // without leading or trailing backslashes
        std::vector<Entry> values;
    };

    // Throws RegistryParseError naming the first line it does not understand.
    // An empty text is an empty registry.
    static RegistryDocument parse(std::string_view text);
    std::string toText() const;

    // A key that was created, or that holds a key that was.
    bool hasKey(RegistryRoot root, std::string_view path) const;
    const Key* findKey(RegistryRoot root, std::string_view path) const;
    // Creates the key when it is missing.
    Key& ensureKey(RegistryRoot root, std::string_view path);

    std::optional<RegistryValue> value(RegistryRoot root, std::string_view path, std::string_view name) const;
    // Creates the key when it is missing; replaces a value of the same name.
    void setValue(RegistryRoot root, std::string_view path, std::string_view name, RegistryValue value);

    const std::vector<Key>& keys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
};

// "a\b" and "\A\B\" name the same key.
std::string normalizedKeyPath(std::string_view path);
bool sameRegistryName(std::string_view a, std::string_view b);
