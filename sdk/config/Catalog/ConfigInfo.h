#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/config/Catalog/ConfigAttribute.h"
#include "sdk/config/Catalog/ConfigCatalogExceptions.h"
#include "sdk/config/Catalog/ConfigObject.h"
#include "sdk/config/Json.h"
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/config/Serialization/MemberTable.h"
#include "sdk/foundation/Reflection/ReflectionUtility.h"

namespace Nuvio::Sdk::Configuration {

// The registry of config types. A config type is a class with a public parameterless
// constructor (its member initialisers are the built-in defaults), a member table and a
// ConfigAttribute; each subsystem registers its config types at start-up:
//   ConfigInfo::Register<OtelLoggerConfig>();   // id from OtelLoggerConfig::ConfigId
// The patching and extern-value configs of this subsystem are registered on first use.
class ConfigInfo {
public:
    // Reads a new object of one config type from its catalogue object (none: defaults).
    using Reader = std::function<ConfigObject(const Json* content, const JsonSerializer& serializer)>;

    // Registers T with the type registry under its full name, carrying the attribute,
    // and keeps its reader. Registering a type again changes nothing.
    template <class T>
    static Foundation::Type Register(ConfigAttribute attribute);
    // The same with the id T::ConfigId and, when T declares it, T::CanCreateManually.
    template <class T>
    static Foundation::Type Register();

    // Every valid config type, in registration order.
    static std::vector<Foundation::Type> ConfigTypes();
    // Raises InvalidConfigTypeException when the type is abstract, an engine object or
    // carries no ConfigAttribute; ArgumentNullException("type") for none.
    static const ConfigAttribute& GetConfigAttribute(Foundation::Type type);
    static bool IsValidConfigType(Foundation::Type type);
    // The first config type whose id equals the given one exactly; none otherwise.
    static Foundation::Type GetConfigType(const std::string& configTypeId);

    template <class T>
    static Foundation::Type TypeOf() {
        return Foundation::ReflectionUtility::TypeOf<T>();
    }

    // A new object of the config type read from the content (none: a default object).
    // Raises what GetConfigAttribute raises.
    static ConfigObject Read(Foundation::Type type, const Json* content, const JsonSerializer& serializer);

    // A new T from the content (none: a default T), after the checks of GetConfigAttribute.
    template <class T>
    static std::shared_ptr<T> Read(const Json* content, const JsonSerializer& serializer) {
        GetConfigAttribute(TypeOf<T>());
        return content ? std::make_shared<T>(serializer.Deserialize<T>(*content)) : std::make_shared<T>();
    }

private:
    struct Entry {
        Reader Read;
        bool IsEngineObject = false;
    };
    static void EnsureBuiltInTypes();
    // False when the type was registered before.
    static bool AddEntry(Foundation::Type type, Entry entry);
    static std::shared_ptr<const Entry> FindEntry(Foundation::Type type);
    // Makes the next ConfigTypes() build the list again.
    static void TypesChanged();
    template <class T>
    static Foundation::Type RegisterType(ConfigAttribute attribute);
};

template <class T>
Foundation::Type ConfigInfo::RegisterType(ConfigAttribute attribute) {
    const Foundation::Type type = TypeOf<T>();
    Entry entry;
    entry.IsEngineObject = HasTrait(ConfigTypeTraits<T>::Value, TypeTraits::EngineObject);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && HasMemberTable<T>) {
        entry.Read = [](const Json* content, const JsonSerializer& serializer) -> ConfigObject {
            std::shared_ptr<const T> config =
                content ? std::make_shared<T>(serializer.Deserialize<T>(*content)) : std::make_shared<T>();
            return ConfigObject(std::move(config));
        };
    }
    if (!AddEntry(type, std::move(entry))) return type;
    Foundation::ReflectionUtility::Register<T>().template WithAttribute<ConfigAttribute>(std::move(attribute));
    TypesChanged();
    return type;
}

template <class T>
Foundation::Type ConfigInfo::Register(ConfigAttribute attribute) {
    EnsureBuiltInTypes();
    return RegisterType<T>(std::move(attribute));
}

template <class T>
Foundation::Type ConfigInfo::Register() {
    ConfigAttribute attribute;
    attribute.Id = T::ConfigId;
    if constexpr (requires { T::CanCreateManually; }) attribute.CanCreateManually = T::CanCreateManually;
    return Register<T>(std::move(attribute));
}

}  // namespace Nuvio::Sdk::Configuration
