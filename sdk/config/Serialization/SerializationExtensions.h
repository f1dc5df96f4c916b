#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/Serialization/IConfigSerializationExtension.h"

namespace Nuvio::Sdk::Configuration {

// The serialization extensions of the system (the built-in rules and the extern-value
// extension, in that order) and their converters, built once on first use.
class SerializationExtensions {
public:
    using Factory = std::function<std::shared_ptr<IConfigSerializationExtension>()>;

    static const std::vector<std::shared_ptr<IConfigSerializationExtension>>& Extensions();
    // The converters of every extension, in extension order.
    static const std::vector<std::shared_ptr<JsonConverter>>& JsonConverters();
    // True when an extension can serialise the type; an extension that raises counts as
    // unable.
    static bool IsTypeSupported(Type memberType);
    // Makes one extension; a failure is logged to the engine log as
    // "Failed to create instance of {type}: {error}" and gives none.
    static std::shared_ptr<IConfigSerializationExtension> CreateInstance(std::string_view typeName,
                                                                         const Factory& factory);
};

}  // namespace Nuvio::Sdk::Configuration
