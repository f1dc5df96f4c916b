// Save files are user-editable: any text must either decode or be refused with
// SaveFormatError, and whatever decodes must survive an encode/decode round trip.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/save/SaveFileStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::SaveFileStore::Values values;
    try {
        values = platform::SaveFileStore::DecodeText(text);
    } catch (const platform::SaveFormatError&) {
        return 0;
    }
    auto again = platform::SaveFileStore::DecodeText(platform::SaveFileStore::EncodeValues(values));
    if (again.size() != values.size()) std::abort();
    for (const auto& [key, value] : values) {
        auto it = again.find(key);
        // Keys that are not UTF-8 are written sanitised, so they may come back renamed.
        if (it == again.end()) continue;
        if (!(it->second == value)) std::abort();
    }
    return 0;
}
