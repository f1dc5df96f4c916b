/*
 * Recognises the "$extern" marker and turns its value into an Expansion; the ReadJson template
 * calls FindExtern first and passes what it finds to ParseExpansion.
 */
#include "sdk/config/Expandable/ExpandableJsonConverter.h"

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Configuration {

ExpandableJsonConverter::ExpandableJsonConverter(
    std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
    std::shared_ptr<Logging::ILogger> logger)
    : _expandableDownloaderProvider(std::move(expandableDownloaderProvider)), _logger(std::move(logger)) {}

void ExpandableJsonConverter::WriteJson() {
    throw JsonSerializationException("Expandable write serialization is not supported.");
}

// The result points into token, so it is valid only while token lives unchanged. A "$extern"
// holding null still counts as found.
const Json* ExpandableJsonConverter::FindExtern(const Json& token) {
    if (!token.is_object()) return nullptr;
    auto found = token.find("$extern");
    return found == token.end() ? nullptr : &*found;
}

Expansion ExpandableJsonConverter::ParseExpansion(const Json& token) {
    if (token.is_string()) return Expansion(token.get<std::string>());
    // Built once and shared by later calls; the caller's serializer settings play no part here.
    static const JsonSerializer defaults;
    return defaults.Deserialize<Expansion>(token);
}

}  // namespace Nuvio::Sdk::Configuration
