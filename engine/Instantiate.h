#pragma once

#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Template.h"
#include "engine/Vector3.h"

namespace engine {

// Where a clone goes. Without a parent it is a root of the active scene.
struct InstantiateParams {
    Transform* parent = nullptr;
    // With a parent: keep the original's position as a world position (true) or place it
    // relative to the parent (false).
    bool worldSpace = false;
    // Explicit world position and rotation.
    bool placed = false;
    Vector3 position;
    Quaternion rotation;
};

namespace detail {
GameObject* InstantiateTemplate(const Template* original, const InstantiateParams& params);
// Clones the object (its subtree) and returns the clone of `want`, which is the object or
// one of its components.
Object* CloneLive(GameObject* original, Object* want, const InstantiateParams& params);

void ReportNoMatchingComponent(const GameObject* clone);

template <class T>
T* MatchingComponent(GameObject* root) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return root;
    } else {
        if (!root) return nullptr;
        if (T* t = root->GetComponent<T>()) return t;
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
        ReportNoMatchingComponent(root);
        return nullptr;
    }
}
inline InstantiateParams Under(Transform* parent, bool worldSpace) {
    InstantiateParams p;
    p.parent = parent;
    p.worldSpace = worldSpace;
    return p;
}
inline InstantiateParams At(const Vector3& position, const Quaternion& rotation, Transform* parent) {
    InstantiateParams p;
    p.parent = parent;
    p.placed = true;
    p.position = position;
    p.rotation = rotation;
    return p;
}
}  // namespace detail

// Builds a new copy of a template. The clone keeps the template's name, its references
// between its own objects point inside the clone, and its components wake (Awake,
// OnEnable) inside this call when it lands on an active object. Null (with an error)
// for a null template.
inline GameObject* Instantiate(const Template* original) { return detail::InstantiateTemplate(original, {}); }
inline GameObject* Instantiate(const Template* original, Transform* parent, bool instantiateInWorldSpace = false) {
    return detail::InstantiateTemplate(original, detail::Under(parent, instantiateInWorldSpace));
}
inline GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return detail::InstantiateTemplate(original, detail::At(position, rotation, parent));
}

// A typed template: returns the clone's T (on the root, else the first in its children;
// null, with an error, when the clone has none).
template <class T>
T* Instantiate(const TemplateRef<T>& original) {
    return detail::MatchingComponent<T>(Instantiate(original.Get()));
}
template <class T>
T* Instantiate(const TemplateRef<T>& original, Transform* parent, bool instantiateInWorldSpace = false) {
    return detail::MatchingComponent<T>(Instantiate(original.Get(), parent, instantiateInWorldSpace));
}
template <class T>
T* Instantiate(const TemplateRef<T>& original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    return detail::MatchingComponent<T>(Instantiate(original.Get(), position, rotation, parent));
}

// Copies of live objects: the object with its children, components (registered types
// only) and fields; references inside the copied tree point into the copy, others stay.
inline GameObject* Instantiate(GameObject* original) {
    return static_cast<GameObject*>(detail::CloneLive(original, original, {}));
}
inline GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace = false) {
    return static_cast<GameObject*>(detail::CloneLive(original, original, detail::Under(parent, instantiateInWorldSpace)));
}
inline GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return static_cast<GameObject*>(detail::CloneLive(original, original, detail::At(position, rotation, parent)));
}
// A component: copies its object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original) {
    if (!original) return static_cast<T*>(detail::CloneLive(nullptr, nullptr, {}));
    return dynamic_cast<T*>(detail::CloneLive(original->GetGameObject(), original, {}));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent, bool instantiateInWorldSpace = false) {
    if (!original) return static_cast<T*>(detail::CloneLive(nullptr, nullptr, {}));
    return dynamic_cast<T*>(
        detail::CloneLive(original->GetGameObject(), original, detail::Under(parent, instantiateInWorldSpace)));
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    if (!original) return static_cast<T*>(detail::CloneLive(nullptr, nullptr, {}));
    return dynamic_cast<T*>(
        detail::CloneLive(original->GetGameObject(), original, detail::At(position, rotation, parent)));
}

}  // namespace engine
