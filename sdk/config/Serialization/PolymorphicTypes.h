#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <deque>

#include "sdk/config/Json.h"
#include "sdk/config/Serialization/MemberTable.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

// The module name written after the full name in "$type" ("Full.Name, Module").
inline constexpr std::string_view c_DefaultTypeModule = "Nuvio.Sdk";

template <class Base>
class PolymorphicTypes;

// Customisation point: lists the concrete types a member declared as Base may hold,
//   template <> struct PolymorphicTypeList<IAuth> {
//       static void Declare(PolymorphicTypes<IAuth>& types) { types.Add<BasicAuth>(); }
//   };
template <class Base>
struct PolymorphicTypeList {
    static void Declare(PolymorphicTypes<Base>&) {}
};

// The closed set of concrete types that "$type" may select for members declared as
// Base. Only these can be created from JSON; any other name is a bad value.
template <class Base>
class PolymorphicTypes {
public:
    struct Entry {
        Type ConcreteType;
        std::string Module;
        std::function<std::shared_ptr<Base>()> Create;
        // Fills an object whose dynamic type is ConcreteType.
        std::function<void(const Json&, Base&, SerializationState&)> Populate;
        std::function<Json(const Base&, SerializationState&)> Write;
    };

    // Adds D (also registering its full name for type lookups).
    template <class D>
        requires std::derived_from<D, Base> && HasMemberTable<D> && std::is_default_constructible_v<D>
    void Add(std::string module = std::string(c_DefaultTypeModule)) {
        std::lock_guard lock(_mutex);
        Type type = TypeRegistry::Register(typeid(D), Type::Of<D>().FullName(), {});
        for (const auto& e : _entries) {
            if (e.ConcreteType == type) return;
        }
        _entries.push_back(Entry{type, std::move(module), [] { return std::make_shared<D>(); },
                                 [](const Json& json, Base& obj, SerializationState& state) {
                                     detail::PopulateObject(json, static_cast<D&>(obj), state, true);
                                 },
                                 [](const Base& obj, SerializationState& state) {
                                     return detail::WriteObject(static_cast<const D&>(obj), state);
                                 }});
    }

    static PolymorphicTypes& Instance() {
        static PolymorphicTypes* instance = [] {
            auto* created = new PolymorphicTypes();
            PolymorphicTypeList<Base>::Declare(*created);
            return created;
        }();
        return *instance;
    }

    // The entry of the concrete type with that full name; none when not listed.
    const Entry* FindByName(std::string_view fullName) const {
        std::lock_guard lock(_mutex);
        for (const auto& e : _entries) {
            if (e.ConcreteType.FullName() == fullName) return &e;
        }
        return nullptr;
    }
    const Entry* FindByDynamicType(const Base& value) const {
        std::lock_guard lock(_mutex);
        const std::type_index index(typeid(value));
        for (const auto& e : _entries) {
            if (e.ConcreteType.Index() == index) return &e;
        }
        return nullptr;
    }

private:
    mutable std::mutex _mutex;
    std::deque<Entry> _entries;  // never removed, and a deque keeps them in place
};

}  // namespace Nuvio::Sdk::Configuration
