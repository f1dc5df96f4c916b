#pragma once

#include <memory>

#include "sdk/config/Expandable/Expansion.h"
#include "sdk/config/Serialization/JsonConverter.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Configuration {

class ExpandableDownloaderProvider;
template <class T>
class Expandable;

// Reads extern values (Expandable<T>). An object with a "$extern" member, or an array
// holding such an object, gives an extern value: the expansion from "$extern" and the
// rest as inline content; anything else is read as a plain T. Writing is not supported.
class ExpandableJsonConverter final : public JsonConverter {
public:
    ExpandableJsonConverter(std::shared_ptr<ExpandableDownloaderProvider> expandableDownloaderProvider,
                            std::shared_ptr<Logging::ILogger> logger);

    bool CanConvert(Type objectType) const override { return objectType.Has(TypeTraits::Expandable); }

    template <class T>
    std::shared_ptr<Expandable<T>> ReadJson(const Json& reader, const JsonSerializer& serializer) const;
    // Always raises JsonSerializationException("Expandable write serialization is not supported.").
    [[noreturn]] static void WriteJson();

    // A text: one source "remote" at that address. Otherwise an Expansion object read
    // with the default settings (errors propagate).
    static Expansion ParseExpansion(const Json& token);

    // The "$extern" member of an object; none when absent or when token is no object.
    static const Json* FindExtern(const Json& token);

private:
    std::shared_ptr<ExpandableDownloaderProvider> _expandableDownloaderProvider;
    std::shared_ptr<Logging::ILogger> _logger;
};

}  // namespace Nuvio::Sdk::Configuration
