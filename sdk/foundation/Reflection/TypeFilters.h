/*
 * Defines combinable bit flags that narrow or widen type queries.
 */
#pragma once

#include <cstdint>

namespace Nuvio::Sdk::Foundation {

enum class TypeFilters : int32_t {
    None = 0,
    // Same value as None, so HasFlag is always false for it.
    Concrete = 0,
    IncludeAbstract = 1,
    IncludeInterfaces = 2,
    ExcludeObsolete = 4,
    ExcludeGeneric = 8,
};

constexpr TypeFilters operator|(TypeFilters a, TypeFilters b) {
    return static_cast<TypeFilters>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TypeFilters operator&(TypeFilters a, TypeFilters b) {
    return static_cast<TypeFilters>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasFlag(TypeFilters value, TypeFilters flag) {
    // One shared bit is enough: testing 1 against the combination 1 | 2 = 3 gives true.
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}

}  // namespace Nuvio::Sdk::Foundation
