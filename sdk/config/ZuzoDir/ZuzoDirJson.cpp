/*
 * Bounds how deep JSON may nest and hashes JSON by structure. ParseJson enforces the limit while
 * reading text, and CheckJsonDepth does so for values already in memory. StructuralHash recurses,
 * so its input should have passed one of them.
 */
#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/config/ConfigExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

size_t Mix(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

[[noreturn]] void ThrowTooDeep() {
    throw Configuration::JsonSerializationException("JSON document nests deeper than " +
                                                    std::to_string(c_MaxJsonDepth) + " levels.");
}

}  // namespace

Json ParseJson(std::string_view text) {
    // Throwing from the callback stops the parse at the offending level, before the rest of the
    // tree is built. Returning true keeps the parsed value.
    Json::parser_callback_t limit = [](int depth, Json::parse_event_t, Json&) {
        if (depth > c_MaxJsonDepth) ThrowTooDeep();
        return true;
    };
    return Json::parse(text.begin(), text.end(), limit);
}

void CheckJsonDepth(const Json& value) {
    // Iterative, so that the check itself cannot run out of stack.
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        // The root has depth 0 and scalars don't count, so 256 nested containers pass and a 257th
        // throws.
        if (depth >= c_MaxJsonDepth) ThrowTooDeep();
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
}

// Built on std::hash, whose results hold only within one run of the program, so don't store them.
size_t StructuralHash(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return 0x51;
        case Json::value_t::boolean: return value.get<bool>() ? 0x71 : 0x70;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            // One value, signed or unsigned, hashes alike (DeepEquals sees them equal).
            if (value.is_number_unsigned()) return Mix(0x11, std::hash<uint64_t>()(value.get<uint64_t>()));
            // The cast brings a signed 5 to the same uint64_t as an unsigned 5.
            return Mix(0x11, std::hash<uint64_t>()(static_cast<uint64_t>(value.get<int64_t>())));
        }
        case Json::value_t::number_float: {
            const double d = value.get<double>();
            // Negative zero equals zero, so both must hash alike.
            return Mix(0x13, d == 0.0 ? 0 : std::hash<double>()(d));
        }
        case Json::value_t::string: return Mix(0x17, std::hash<std::string>()(value.get_ref<const std::string&>()));
        case Json::value_t::array: {
            size_t seed = 0x19;
            // Each step feeds on the previous seed, so the order of array items matters.
            for (const auto& item : value) seed = Mix(seed, StructuralHash(item));
            return seed;
        }
        case Json::value_t::object: {
            size_t sum = 0;  // order-free
            for (auto it = value.begin(); it != value.end(); ++it) {
                // Mixing the key with its value before adding ties them together: swapping the
                // values of two members changes the terms, while reordering members leaves the sum
                // alone.
                sum += Mix(std::hash<std::string>()(it.key()), StructuralHash(it.value()));
            }
            return Mix(0x1d, sum);
        }
        default: return 0;
    }
}

}  // namespace Nuvio::Sdk::ZuzoDir
