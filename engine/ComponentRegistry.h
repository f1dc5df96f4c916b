#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/NamedTypeRegistry.h"

namespace engine {

// Component types by name, so content can create them ("Level", "PlayerStack"). Use
// OUTPOST_REGISTER_COMPONENT (engine/TypeRegistration.h), or register from code that is
// sure to run.
class ComponentRegistry : public NamedTypeRegistry<Component, ComponentRegistry> {
public:
    static constexpr const char* c_Kind = "Component";

    // Creates and attaches; null (with an error) for an unknown name.
    static Component* Add(GameObject* gameObject, std::string_view name);
};

}  // namespace engine
