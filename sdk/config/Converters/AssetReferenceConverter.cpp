/*
 * Converts between an asset reference and its GUID text in JSON, with null standing for no
 * reference.
 */
#include "sdk/config/Converters/AssetReferenceConverter.h"

namespace Nuvio::Sdk::Configuration {

Json AssetReferenceConverter::WriteJson(const Value& value, const JsonSerializer&) const {
    return value ? Json(value->AssetGUID) : Json();
}

AssetReferenceConverter::Value AssetReferenceConverter::ReadJson(const Json& reader, const Value&, bool,
                                                                 const JsonSerializer&) const {
    // An empty text is still a string, so it gives a reference with an empty GUID rather than
    // none.
    if (!reader.is_string()) return nullptr;
    return std::make_shared<AssetReference>(reader.get<std::string>());
}

}  // namespace Nuvio::Sdk::Configuration
