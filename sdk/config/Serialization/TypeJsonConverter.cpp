/*
 * Converts Type values to and from their full names, leaving name resolution to the lookup passed
 * in.
 */
#include "sdk/config/Serialization/TypeJsonConverter.h"

namespace Nuvio::Sdk::Configuration {

Json TypeJsonConverter::WriteJson(const Type& value, const JsonSerializer&) const {
    return value.IsNone() ? Json() : Json(value.FullName());
}

Type TypeJsonConverter::ReadJson(const Json& reader, const Type&, bool, const JsonSerializer&) const {
    // Calling an empty std::function would throw, so a missing lookup gives none.
    if (!reader.is_string() || !_lookup) return Type();
    return _lookup(reader.get_ref<const std::string&>());
}

}  // namespace Nuvio::Sdk::Configuration
