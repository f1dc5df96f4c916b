#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Debug.h"

namespace engine {

// Types deriving from Base by name, so content can create them from a document's "type".
// `Registry` is the concrete registry (it names its kind in c_Kind, for error texts).
template <class Base, class Registry>
class NamedTypeRegistry {
public:
    using Factory = std::unique_ptr<Base> (*)();

    // Registers T under `name`. A name already taken by another type is refused with an
    // error; registering the same type again is a no-op. Returns true when T is registered.
    template <class T>
    static bool Register(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && std::is_default_constructible_v<T>,
                      "a registered type needs a default constructor");
        return RegisterFactory(std::move(name), std::type_index(typeid(T)),
                               [] { return std::unique_ptr<Base>(std::make_unique<T>()); });
    }
    static bool IsRegistered(std::string_view name) { return TheTables().byName.count(name) > 0; }
    // A new object of the named type, or null for an unknown name.
    static std::unique_ptr<Base> Create(std::string_view name) {
        auto& byName = TheTables().byName;
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second.factory();
    }
    // The registered name of an object's type, or "".
    static std::string NameOf(const Base& object) {
        auto& byType = TheTables().byType;
        auto it = byType.find(std::type_index(typeid(object)));
        return it == byType.end() ? std::string() : it->second;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto& entry : TheTables().byName) names.push_back(entry.first);
        return names;
    }

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    struct Tables {
        std::map<std::string, Entry, std::less<>> byName;
        std::unordered_map<std::type_index, std::string> byType;
    };
    static Tables& TheTables() {
        static Tables* tables = new Tables();  // usable from static initialisers and at exit
        return *tables;
    }
    static bool RegisterFactory(std::string name, std::type_index type, Factory factory) {
        Tables& t = TheTables();
        auto it = t.byName.find(name);
        if (it != t.byName.end()) {
            if (it->second.type == type) return true;
            Debug::LogError(std::string(Registry::c_Kind) + " type name '" + name + "' is already registered for another type");
            return false;
        }
        t.byType.emplace(type, name);
        t.byName.emplace(std::move(name), Entry{type, factory});
        return true;
    }
};

}  // namespace engine
