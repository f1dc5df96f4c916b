#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Transform;

enum class HideFlags : uint8_t { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };

// A scene object: a name, a Transform, a layer, an active flag and components. Created
// with GameObject::Create in the active scene; owned by the runtime.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new root object in the active scene, or a child of `parent` at local position
    // zero with no local rotation.
    static GameObject* Create(std::string name = "GameObject");
    static GameObject* Create(std::string name, Transform* parent);
    // The first active object with that name, in creation order.
    static GameObject* Find(std::string_view name);

    const std::string& Name() const override { return Object::Name(); }
    Transform* GetTransform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }
    // In the set that survives single-mode scene loads.
    bool IsPersistent() const;

    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every parent too.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Deactivating stops the routines of the object's and its children's components and
    // runs their OnDisable; activating runs Awake (first time) and OnEnable.
    void SetActive(bool active);

    int32_t Layer() const { return m_layer; }
    // 0..31; anything else is refused with an error.
    void SetLayer(int32_t layer);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    HideFlags GetHideFlags() const { return m_hideFlags; }
    void SetHideFlags(HideFlags flags) { m_hideFlags = flags; }

    // Attaches a new component. On an active object its Awake and OnEnable run inside
    // this call (unless an AwakeBatch is open); on an inactive one they wait for
    // activation. Null (with an error) when the object is destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        return AddComponent(std::move(component)) ? raw : nullptr;
    }
    // Attaches a component made elsewhere (the content loader).
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first component of type T (a class or an interface). Components destroyed on
    // their own are skipped; so are children destroyed while this object lives.
    // The answer is kept per type until the object's component list changes.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& kept : m_lookups)
            if (kept.type == type) return static_cast<T*>(kept.found);
        T* found = nullptr;
        for (const auto& c : m_components) {
            if (c->m_removed) continue;
            if (auto* t = detail::CastTo<T>(c.get())) {
                found = t;
                break;
            }
        }
        m_lookups.push_back(Lookup{type, found});
        return found;
    }
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }
    // Every component of type T on this object, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Depth first from this object; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    int32_t ComponentCount() const { return static_cast<int32_t>(m_components.size()); }
    // Changes whenever any object is created, destroyed, re-parented, moved among its siblings,
    // activated or deactivated, or gains, loses, enables or disables a component: a reader that
    // keeps something derived from the hierarchy can tell whether it is still current.
    static uint64_t HierarchyVersion();
    // Called by the engine wherever one of those changes happens.
    static void NoteHierarchyChange();
    Component* ComponentAt(int32_t index) const { return m_components[static_cast<size_t>(index)].get(); }
    // Hierarchy shortcuts (the Transform has the full set).
    GameObject* ParentObject() const;
    int32_t ChildObjectCount() const;
    GameObject* ChildObjectAt(int32_t index) const;

private:
    friend class ObjectRegistry;
    friend class Transform;
    explicit GameObject(std::string name);

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components) {
            if (c->m_removed) continue;
            if (auto* t = detail::CastTo<T>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    void AppendInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly, bool fromDestroyed) const;
    void SetSceneRecursive(Scene* scene);
    // The component list changed: forget the kept lookups.
    void ComponentsChanged() {
        m_lookups.clear();
        NoteHierarchyChange();
    }

    struct Lookup {
        const std::type_info* type;
        void* found;  // a T* for that type, or null
    };

    std::vector<std::unique_ptr<Component>> m_components;  // [0] is the Transform
    mutable std::vector<Lookup> m_lookups;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int32_t m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    HideFlags m_hideFlags = HideFlags::None;
};

namespace detail {
// Every live object in creation order (for the finders).
const std::vector<std::unique_ptr<GameObject>>* AllGameObjects();
}  // namespace detail


template <class T>
void GameObject::AppendInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly,
                                  bool fromDestroyed) const {
    if ((IsDestroyed() && !fromDestroyed) || (!includeInactive && !m_activeInHierarchy)) return;
    AppendComponents(out);
    if (firstOnly && !out.empty()) return;
    int32_t count = ChildObjectCount();
    for (int32_t i = 0; i < count; ++i) {
        ChildObjectAt(i)->AppendInChildren(out, includeInactive, firstOnly, fromDestroyed);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    AppendInChildren(found, includeInactive, true, IsDestroyed());
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    AppendInChildren(found, includeInactive, false, IsDestroyed());
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->m_activeInHierarchy) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> found;
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->m_activeInHierarchy) continue;
        go->AppendComponents(found);
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
template <class T>
bool Component::TryGetComponent(T*& component) const {
    component = GetComponent<T>();
    return component != nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject ? m_gameObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentsInParent<T>(includeInactive) : std::vector<T*>{};
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    const auto* all = detail::AllGameObjects();
    if (!all) return out;
    for (size_t i = 0; i < all->size(); ++i) {
        GameObject* go = (*all)[i].get();
        if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
        if constexpr (std::is_same_v<T, GameObject>) {
            out.push_back(go);
        } else {
            for (int32_t c = 0; c < go->ComponentCount(); ++c) {
                Component* component = go->ComponentAt(c);
                if (component->IsDestroyed()) continue;
                if (auto* t = detail::CastTo<T>(component)) out.push_back(t);
            }
        }
    }
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    const auto* all = detail::AllGameObjects();
    if (!all) return nullptr;
    for (size_t i = 0; i < all->size(); ++i) {
        GameObject* go = (*all)[i].get();
        if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else {
            if (T* t = go->GetComponent<T>()) return t;
        }
    }
    return nullptr;
}

}  // namespace engine

#include "engine/Transform.h"
