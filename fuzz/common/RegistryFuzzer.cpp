// The settings registry's store file as found on disk: it is either refused
// with a parse error or read into values that survive a write and a second
// read unchanged.

#include "fuzz/common/FuzzSupport.h"
#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegistryDocument document;
    try {
        document = RegistryDocument::parse(inputBytes(data, size));
    } catch (const RegistryParseError&) {
        return 0;
    }
    const std::string written = document.toText();
    const RegistryDocument again = RegistryDocument::parse(written);
    FUZZ_REQUIRE(again.keys().size() == document.keys().size());
    for (std::size_t k = 0; k < document.keys().size(); ++k) {
        const auto& before = document.keys()[k];
        const auto& after = again.keys()[k];
        FUZZ_REQUIRE(before.root == after.root);
        FUZZ_REQUIRE(before.path == after.path);
        FUZZ_REQUIRE(before.values.size() == after.values.size());
        for (std::size_t v = 0; v < before.values.size(); ++v) {
            FUZZ_REQUIRE(before.values[v].name == after.values[v].name);
            FUZZ_REQUIRE(before.values[v].value == after.values[v].value);
        }
    }
    FUZZ_REQUIRE(again.toText() == written);
    return 0;
}
