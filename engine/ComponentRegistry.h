#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Component types by name, so content can create them ("Level", "PlayerStack"). Register
// from code that is sure to run (a subsystem's registration function called at boot):
// a static registration object alone in a .cpp of a static library may be dropped by the
// linker.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    // Registers T under `name`. A name already taken by another type is refused with an
    // error; registering the same type again is a no-op. Returns true when T is registered.
    template <class T>
    static bool Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        return RegisterFactory(std::move(name), std::type_index(typeid(T)),
                               [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static bool IsRegistered(std::string_view name);
    // A new detached component, or null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    // Creates and attaches; null (with an error) for an unknown name.
    static Component* Add(GameObject* gameObject, std::string_view name);
    // The registered name of a component's type, or "".
    static std::string NameOf(const Component& component);
    static std::vector<std::string> Names();

private:
    static bool RegisterFactory(std::string name, std::type_index type, Factory factory);
};

}  // namespace engine
