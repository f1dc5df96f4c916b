#pragma once

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "sdk/foundation/Reflection/TypeFilters.h"
#include "sdk/foundation/Reflection/TypeInfo.h"
#include "sdk/foundation/Reflection/TypeName.h"

namespace Nuvio::Sdk::Foundation {

// No constructor of the type takes the given arguments (or the type cannot be built).
class MissingConstructorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a registration that contradicts the C++ type (a base it does not derive from).
class TypeRegistrationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Registers one type; each call adds to what the registry knows of it.
template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(TypeInfo& _info) : m_Info(_info) {}

    TypeRegistration& Interface() {
        m_Info.m_IsInterface = true;
        return *this;
    }
    TypeRegistration& Abstract() {
        m_Info.m_IsAbstract = true;
        return *this;
    }
    TypeRegistration& GenericDefinition() {
        m_Info.m_IsGenericDefinition = true;
        m_Info.m_IsAbstract = true;
        return *this;
    }
    // This type is a form of the template family `_definition`.
    TypeRegistration& GenericOf(Type _definition);
    TypeRegistration& Obsolete() {
        m_Info.m_MarkedObsolete = true;
        return *this;
    }
    // Built without arguments whatever the caller passes, like the engine's data assets.
    TypeRegistration& DataAsset() {
        m_Info.m_IsDataAsset = true;
        return *this;
    }
    TypeRegistration& FormerlyKnownAs(std::string _previousName);

    template <class Base>
    TypeRegistration& BaseClass() {
        return AddBase<Base>(m_Info.m_BaseClasses);
    }
    template <class Interface>
    TypeRegistration& Implements() {
        return AddBase<Interface>(m_Info.m_Interfaces);
    }

    template <class Attribute>
    TypeRegistration& WithAttribute(Attribute _value = Attribute{}) {
        m_Info.m_Attributes[std::type_index(typeid(Attribute))] = std::any(std::move(_value));
        return *this;
    }

    // A constructor taking exactly these argument types (a std::string also accepts a
    // string literal).
    template <class... Args>
    TypeRegistration& Constructor();

private:
    template <class Base>
    TypeRegistration& AddBase(std::vector<const TypeInfo*>& _list);

    TypeInfo& m_Info;
};

// A closed registry of the system's types, filled by explicit registration: lookups by
// full name (also under former names), subtype queries and instance creation. Only
// registered types can be found or created, so a type name read from configuration can
// never reach any other code.
class ReflectionUtility {
public:
    // Module names that are never scanned (exact names and name prefixes).
    static const std::vector<std::string>& IgnoredAssemblies();
    static const std::vector<std::string>& IgnoredAssembliesFamily();
    static bool IsIgnoredModule(const std::string& _moduleName);

    // Registers the types of one module by running `_fill`, unless the module's name is
    // ignored. A module whose registration fails is logged and skipped (types it had
    // added before the failure stay). Returns whether the module was taken.
    static bool RegisterModule(const std::string& _moduleName, const std::function<void()>& _fill);

    // Registers T under its full name (default: the dotted C++ name). The first type
    // registered under a name keeps it.
    template <class T>
    static TypeRegistration<T> Register(std::string _fullName = TypeName::Of(typeid(T)));

    // The registered type of that full name, else the type that formerly had it, else null.
    static Type GetType(const std::string& _fullName);
    // The entry of a C++ type (created unregistered when first asked for, so that bases
    // can be named before they register).
    template <class T>
    static Type TypeOf() {
        return Entry(std::type_index(typeid(T)));
    }
    // Null when the C++ type was never mentioned.
    static Type Find(std::type_index _type);

    // All registered types, in registration order; and by name.
    static std::vector<Type> TypeCache();
    static std::vector<std::pair<std::string, Type>> FormerlyKnownAsSupport();

    // Registered types that derive from or implement `_baseType`; for a template family
    // those made from it or from a base or interface made from it. Abstract types,
    // interfaces and template families themselves are left out unless the filter asks
    // (an interface needs both IncludeAbstract and IncludeInterfaces); ExcludeGeneric
    // drops types made from a template family, ExcludeObsolete obsolete ones.
    static std::vector<Type> GetImplementingTypes(Type _baseType, TypeFilters _filter = TypeFilters::None);
    template <class Attribute>
    static std::vector<Type> GetTypesWithAttribute(TypeFilters _filter = TypeFilters::None) {
        return TypesWithAttribute(std::type_index(typeid(Attribute)), _filter);
    }

    // Null for a null type. Data assets are built without arguments; other types through
    // the constructor whose signature matches the arguments. Throws
    // MissingConstructorException when none matches; a failing constructor throws.
    static std::shared_ptr<void> CreateInstance(Type _type, const TypeInfo::Arguments& _args = {});
    // The same, seen as T (the type must be T or derive from or implement it).
    template <class T>
    static std::shared_ptr<T> CreateInstanceAs(Type _type, const TypeInfo::Arguments& _args = {});

    // From an object of `_type` to one of its registered bases; null when unrelated.
    static std::shared_ptr<void> Cast(Type _type, const std::shared_ptr<void>& _object, std::type_index _target);

private:
    template <class T>
    friend class TypeRegistration;

    static TypeInfo* Entry(std::type_index _type);
    static TypeInfo& BeginRegistration(std::type_index _type, std::string _fullName);
    static void AddFormerName(TypeInfo& _info, std::string _previousName);
    static std::vector<Type> TypesWithAttribute(std::type_index _attribute, TypeFilters _filter);
    static bool PassesFilter(const TypeInfo& _type, TypeFilters _filter);
};

// ---- template definitions ----

template <class T>
TypeRegistration<T> ReflectionUtility::Register(std::string _fullName) {
    TypeInfo& info = BeginRegistration(std::type_index(typeid(T)), std::move(_fullName));
    if constexpr (std::is_abstract_v<T>) info.m_IsAbstract = true;
    TypeRegistration<T> registration(info);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) registration.template Constructor<>();
    return registration;
}

template <class T>
TypeRegistration<T>& TypeRegistration<T>::GenericOf(Type _definition) {
    m_Info.m_GenericDefinition = _definition;
    return *this;
}

template <class T>
TypeRegistration<T>& TypeRegistration<T>::FormerlyKnownAs(std::string _previousName) {
    ReflectionUtility::AddFormerName(m_Info, std::move(_previousName));
    return *this;
}

template <class T>
template <class Base>
TypeRegistration<T>& TypeRegistration<T>::AddBase(std::vector<const TypeInfo*>& _list) {
    static_assert(std::is_base_of_v<Base, T>, "a registered base must be a base of the type");
    const TypeInfo* base = ReflectionUtility::Entry(std::type_index(typeid(Base)));
    for (auto* existing : _list)
        if (existing == base) return *this;
    _list.push_back(base);
    m_Info.m_Casters[std::type_index(typeid(Base))] = [](const std::shared_ptr<void>& _object) {
        std::shared_ptr<Base> asBase = std::static_pointer_cast<T>(_object);
        return std::shared_ptr<void>(std::move(asBase));
    };
    return *this;
}

namespace detail {
template <class P>
bool ArgumentFits(const std::any& _arg) {
    if (_arg.type() == typeid(P)) return true;
    if constexpr (std::is_same_v<P, std::string>) return _arg.type() == typeid(const char*);
    return false;
}
template <class P>
P ArgumentAs(const std::any& _arg) {
    if constexpr (std::is_same_v<P, std::string>) {
        if (_arg.type() == typeid(const char*)) return std::string(std::any_cast<const char*>(_arg));
    }
    return std::any_cast<P>(_arg);
}
template <class T, class... Args, size_t... I>
std::shared_ptr<void> Construct([[maybe_unused]] const TypeInfo::Arguments& _args, std::index_sequence<I...>) {
    return std::make_shared<T>(ArgumentAs<std::decay_t<Args>>(_args[I])...);
}
}  // namespace detail

template <class T>
template <class... Args>
TypeRegistration<T>& TypeRegistration<T>::Constructor() {
    static_assert(std::is_constructible_v<T, Args...>, "no such constructor");
    std::vector<std::type_index> signature{std::type_index(typeid(std::decay_t<Args>))...};
    for (const auto& existing : m_Info.m_Constructors)
        if (existing.first == signature) return *this;
    m_Info.m_Constructors.emplace_back(
        std::move(signature), [](const TypeInfo::Arguments& _args) -> std::shared_ptr<void> {
            if (_args.size() != sizeof...(Args)) return nullptr;
            [[maybe_unused]] size_t index = 0;
            bool fits = (true && ... && detail::ArgumentFits<std::decay_t<Args>>(_args[index++]));
            if (!fits) return nullptr;
            return detail::Construct<T, Args...>(_args, std::index_sequence_for<Args...>{});
        });
    return *this;
}

template <class T>
std::shared_ptr<T> ReflectionUtility::CreateInstanceAs(Type _type, const TypeInfo::Arguments& _args) {
    auto object = CreateInstance(_type, _args);
    if (!object) return nullptr;
    auto cast = Cast(_type, object, std::type_index(typeid(T)));
    if (!cast) throw std::bad_cast();
    return std::static_pointer_cast<T>(cast);
}

}  // namespace Nuvio::Sdk::Foundation
