#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Nuvio::Sdk::Configuration {

// What the serialisation rules need to know of a type beyond its name.
enum class TypeTraits : uint32_t {
    None = 0,
    EngineObject = 1u << 0,          // derives from the engine's base object class
    EngineGradient = 1u << 1,        // the engine's colour gradient
    EngineAnimationCurve = 1u << 2,  // the engine's animation curve
    EngineLayerMask = 1u << 3,       // the engine's layer mask
    Expandable = 1u << 4,            // an extern value, Expandable<T>
    Dictionary = 1u << 5,            // a map with text (or number) keys
    Set = 1u << 6,                   // a set
    List = 1u << 7,                  // a growable list
    Abstract = 1u << 8,              // cannot be created (abstract class or interface)
    NonTextKeyDictionary = 1u << 9,  // a map whose keys cannot be read from member names
};
constexpr TypeTraits operator|(TypeTraits a, TypeTraits b) {
    return static_cast<TypeTraits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasTrait(TypeTraits set, TypeTraits flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// Customisation point: the traits of T (specialised for engine types and containers).
template <class T, class = void>
struct ConfigTypeTraits {
    static constexpr TypeTraits Value = std::is_abstract_v<T> ? TypeTraits::Abstract : TypeTraits::None;
};

// A run-time type as configuration JSON refers to it: a C++ type with its full name
// ("Nuvio.Sdk.Configuration.PatchingConfig"). Default-constructed it is none.
// Two Types are equal when they stand for the same C++ type.
class Type {
public:
    struct Info;

    Type() = default;

    template <class T>
    static Type Of() {
        static const Type type = WithTraits(FromTypeInfo(typeid(T)), ConfigTypeTraits<T>::Value);
        return type;
    }
    // The Type of a C++ type known only at run time (for example typeid(*object)).
    static Type FromTypeInfo(const std::type_info& type);

    // The type registered (see TypeRegistry) under that full name or one of its former
    // names; none when no registered type matches.
    static Type Find(std::string_view fullName);

    bool IsNone() const { return _info == nullptr; }
    explicit operator bool() const { return _info != nullptr; }
    // "" for none.
    const std::string& FullName() const;
    // The part after the last "."; "" for none.
    std::string Name() const;
    std::type_index Index() const;
    TypeTraits Traits() const;
    bool Has(TypeTraits trait) const { return HasTrait(Traits(), trait); }

    bool operator==(const Type& other) const { return _info == other._info; }
    bool operator!=(const Type& other) const { return _info != other._info; }
    bool operator<(const Type& other) const;

private:
    explicit Type(const Info* info) : _info(info) {}
    static Type WithTraits(Type type, TypeTraits traits);
    const Info* _info = nullptr;
    friend class TypeRegistry;
};

// The closed table of types that configuration JSON may name by text. Only a
// registered type can be found by name; the full name defaults to the C++ name with
// "::" written as ".". Register at start-up, before configuration is read: a new full
// name replaces the type's name for every reader.
class TypeRegistry {
public:
    template <class T>
    static Type Register(std::vector<std::string> formerNames = {}) {
        return Register(typeid(T), {}, std::move(formerNames));
    }
    template <class T>
    static Type RegisterAs(std::string fullName, std::vector<std::string> formerNames = {}) {
        return Register(typeid(T), std::move(fullName), std::move(formerNames));
    }
    static Type Register(const std::type_info& type, std::string fullName, std::vector<std::string> formerNames);

    static Type Find(std::string_view fullName);
};

}  // namespace Nuvio::Sdk::Configuration

template <>
struct std::hash<Nuvio::Sdk::Configuration::Type> {
    size_t operator()(const Nuvio::Sdk::Configuration::Type& t) const noexcept { return t.Index().hash_code(); }
};

#include "sdk/config/Serialization/ContainerTraits.h"
#include "sdk/config/Serialization/EngineTypeTraits.h"
