#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace Nuvio::Sdk::Configuration {

// The 128-bit identity of one version of a patch. Default-constructed it is the empty
// GUID, which the catalogue never records as applied.
struct Guid {
    uint64_t High = 0;
    uint64_t Low = 0;

    static constexpr Guid Empty() { return {}; }
    constexpr bool IsEmpty() const { return High == 0 && Low == 0; }
    auto operator<=>(const Guid&) const = default;
};

}  // namespace Nuvio::Sdk::Configuration

template <>
struct std::hash<Nuvio::Sdk::Configuration::Guid> {
    size_t operator()(const Nuvio::Sdk::Configuration::Guid& g) const noexcept {
        return std::hash<uint64_t>()(g.High) ^ (std::hash<uint64_t>()(g.Low) * 31u);
    }
};
