#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Nuvio::Sdk::Configuration {

// A run-time type as configuration JSON refers to it: a C++ type with its full name
// ("Nuvio.Sdk.Configuration.PatchingConfig"). Default-constructed it is none.
// Two Types are equal when they stand for the same C++ type.
class Type {
public:
    struct Info;

    Type() = default;

    template <class T>
    static Type Of() {
        static const Type type = FromTypeInfo(typeid(T));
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

    bool operator==(const Type& other) const { return _info == other._info; }
    bool operator!=(const Type& other) const { return _info != other._info; }
    bool operator<(const Type& other) const;

private:
    explicit Type(const Info* info) : _info(info) {}
    const Info* _info = nullptr;
    friend class TypeRegistry;
};

// The closed table of types that configuration JSON may name by text. Only a
// registered type can be found by name; the full name defaults to the C++ name with
// "::" written as ".".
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
