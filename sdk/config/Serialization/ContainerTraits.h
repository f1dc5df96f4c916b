#pragma once

// Type traits of the standard containers that config members use.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

// Map keys that can be read from member names: texts, integers and enums.
template <class K>
inline constexpr bool IsTextReadableKey =
    std::is_same_v<K, std::string> || (std::is_integral_v<K> && !std::is_same_v<K, bool>) || std::is_enum_v<K>;

template <class E, class A>
struct ConfigTypeTraits<std::vector<E, A>> {
    static constexpr TypeTraits Value = TypeTraits::List;
};
template <class E, class C, class A>
struct ConfigTypeTraits<std::set<E, C, A>> {
    static constexpr TypeTraits Value = TypeTraits::Set;
};
template <class E, class H, class Q, class A>
struct ConfigTypeTraits<std::unordered_set<E, H, Q, A>> {
    static constexpr TypeTraits Value = TypeTraits::Set;
};
template <class K, class V, class C, class A>
struct ConfigTypeTraits<std::map<K, V, C, A>> {
    static constexpr TypeTraits Value =
        IsTextReadableKey<K> ? TypeTraits::Dictionary : TypeTraits::Dictionary | TypeTraits::NonTextKeyDictionary;
};
template <class K, class V, class H, class Q, class A>
struct ConfigTypeTraits<std::unordered_map<K, V, H, Q, A>> {
    static constexpr TypeTraits Value =
        IsTextReadableKey<K> ? TypeTraits::Dictionary : TypeTraits::Dictionary | TypeTraits::NonTextKeyDictionary;
};
// A shared or optional value has the traits of what it holds, except that it can be none.
template <class E>
struct ConfigTypeTraits<std::shared_ptr<E>> {
    static constexpr TypeTraits Value = static_cast<TypeTraits>(static_cast<uint32_t>(ConfigTypeTraits<E>::Value) &
                                                                ~static_cast<uint32_t>(TypeTraits::Abstract));
};
template <class E>
struct ConfigTypeTraits<std::optional<E>> {
    static constexpr TypeTraits Value = ConfigTypeTraits<E>::Value;
};

}  // namespace Nuvio::Sdk::Configuration
