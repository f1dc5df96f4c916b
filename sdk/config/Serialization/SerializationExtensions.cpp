/*
 * Builds the list of serialization extensions and their converters on first use and hands out
 * references to it afterwards. GetRegistry runs each known factory through CreateInstance, then
 * collects converters from the extensions that were made. A factory that throws is logged and left
 * out, so the others still work.
 */
#include "sdk/config/Serialization/SerializationExtensions.h"

#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Expandable/ExpandableSerializationExtension.h"
#include "sdk/config/Serialization/BuiltInSerializationRules.h"

namespace Nuvio::Sdk::Configuration {

namespace {

struct Registry {
    std::vector<std::shared_ptr<IConfigSerializationExtension>> Extensions;
    std::vector<std::shared_ptr<JsonConverter>> Converters;
};

// The implementations of the system, in discovery order.
std::vector<std::pair<std::string, SerializationExtensions::Factory>> KnownExtensions() {
    // The order here fixes the order of Extensions(), of the converters, and of the checks in
    // IsTypeSupported.
    return {
        {"Nuvio.Sdk.Configuration.BuiltInSerializationRules",
         [] { return std::make_shared<BuiltInSerializationRules>(); }},
        {"Nuvio.Sdk.Configuration.ExpandableSerializationExtension",
         [] { return std::make_shared<ExpandableSerializationExtension>(); }},
    };
}

const Registry& GetRegistry() {
    // Initialisation of a function-local static is thread-safe and runs once. Extension
    // constructors and CreateConverters must not call back into Extensions() or JsonConverters(),
    // since re-entering this initialisation is undefined. An exception from CreateConverters
    // escapes, and the next call builds the registry again.
    static const Registry registry = [] {
        Registry r;
        for (const auto& [name, factory] : KnownExtensions()) {
            if (auto extension = SerializationExtensions::CreateInstance(name, factory)) {
                r.Extensions.push_back(std::move(extension));
            }
        }
        for (const auto& extension : r.Extensions) {
            for (auto& converter : extension->CreateConverters()) {
                // Null converters are dropped, so users of the list need no null check.
                if (converter) r.Converters.push_back(std::move(converter));
            }
        }
        return r;
    }();
    return registry;
}

}  // namespace

const std::vector<std::shared_ptr<IConfigSerializationExtension>>& SerializationExtensions::Extensions() {
    return GetRegistry().Extensions;
}

const std::vector<std::shared_ptr<JsonConverter>>& SerializationExtensions::JsonConverters() {
    return GetRegistry().Converters;
}

bool SerializationExtensions::IsTypeSupported(Type memberType) {
    for (const auto& extension : Extensions()) {
        try {
            if (extension->CanSerialize(memberType)) return true;
        } catch (...) {
        }
    }
    return false;
}

std::shared_ptr<IConfigSerializationExtension> SerializationExtensions::CreateInstance(std::string_view typeName,
                                                                                       const Factory& factory) {
    try {
        // Thrown inside the try so that an empty factory is logged like any other failure.
        if (!factory) throw InvalidOperationException("No constructor.");
        return factory();
    } catch (const std::exception& e) {
        engine::Debug::LogError("Failed to create instance of " + std::string(typeName) + ": " + ExceptionFullText(e));
    } catch (...) {
        engine::Debug::LogError("Failed to create instance of " + std::string(typeName) + ": unknown error");
    }
    return nullptr;
}

}  // namespace Nuvio::Sdk::Configuration
