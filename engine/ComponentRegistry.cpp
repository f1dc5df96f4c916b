/*
 * Creates a component by its registered name and moves it into the game object, returning what
 * AddComponent gives back.
 */
#include "engine/ComponentRegistry.h"

#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {

Component* ComponentRegistry::Add(GameObject* gameObject, std::string_view name) {
    auto component = Create(name);
    if (!component) {
        Debug::LogError("Unknown component type '" + std::string(name) + "'");
        return nullptr;
    }
    // Tested after the name, so an unknown type is logged even without an object.
    if (!gameObject) return nullptr;
    return gameObject->AddComponent(std::move(component));
}

}  // namespace engine
