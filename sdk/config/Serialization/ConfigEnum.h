#pragma once

#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {

// The names of an enum's values for configuration JSON. Specialise with
//   template <> struct ConfigEnum<MyEnum> {
//       static const std::vector<std::pair<std::string_view, MyEnum>>& Entries();
//   };
// An enum without names is read from numbers (and numeric texts) only.
// Enums are read from a number or a name (exact first, then ignoring case) and written
// as numbers.
template <class E>
struct ConfigEnum;

template <class E>
concept NamedConfigEnum = std::is_enum_v<E> && requires {
    { ConfigEnum<E>::Entries() } -> std::convertible_to<const std::vector<std::pair<std::string_view, E>>&>;
};

// Log levels of the SDK (for example a minimum level in a telemetry config).
template <>
struct ConfigEnum<Logging::LogLevel> {
    static const std::vector<std::pair<std::string_view, Logging::LogLevel>>& Entries() {
        static const std::vector<std::pair<std::string_view, Logging::LogLevel>> entries = {
            {"Trace", Logging::LogLevel::Trace},
            {"Info", Logging::LogLevel::Info},
            {"Warning", Logging::LogLevel::Warning},
            {"Error", Logging::LogLevel::Error},
        };
        return entries;
    }
};

}  // namespace Nuvio::Sdk::Configuration
