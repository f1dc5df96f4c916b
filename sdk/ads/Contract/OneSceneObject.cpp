/*
 * Builds the text of the exception that Awake throws for a second one-per-type object, naming its
 * type and its place in the scene.
 */
#include "sdk/ads/Contract/OneSceneObject.h"

#include <vector>

#include "engine/Scene.h"

namespace Nuvio::Sdk::MediationMax {

std::string SingletonAlreadyExistsException::PathOf(const engine::GameObject& object) {
    std::vector<const engine::GameObject*> chain;
    // The chain runs from the object up to its root, so it is read backwards: Button under Canvas
    // in scene Main gives "Main/Canvas/Button".
    for (const engine::Transform* t = object.GetTransform(); t != nullptr; t = t->Parent())
        chain.push_back(t->GetGameObject());
    const engine::GameObject* top = chain.back();
    std::string path = top->GetScene() ? top->GetScene()->Name() : std::string();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->Name();
    return path;
}

SingletonAlreadyExistsException::SingletonAlreadyExistsException(const OneSceneObject<>& obj)
    : std::runtime_error("Singleton of type " + Foundation::TypeName::Of(typeid(obj)) + " already exists. Destroying \"" +
                         PathOf(*obj.GetGameObject()) + "\"") {}

}  // namespace Nuvio::Sdk::MediationMax
