#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
// Lists a type's designer-set fields once, for content loading, the JSON utility and
// debugging (defined by the content loader).
class FieldVisitor;

// Something attached to a GameObject. Constructed detached: use Awake (see Behaviour), not
// the constructor, for work that needs the object.
class Component : public Object {
public:
    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;
    // The object's name (renaming a component renames its object).
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lookups on this component's object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& component) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // The designer-set fields of this type; types with fields override it.
    virtual void Fields(FieldVisitor& visitor);

protected:
    Component() = default;
    // Runs once the component is on its object (before Awake), for engine types that mark
    // their object.
    virtual void OnAttached() {}

private:
    friend class GameObject;
    friend class ObjectRegistry;
    GameObject* m_gameObject = nullptr;
    bool m_removed = false;  // destroyed on its own (its object lives on)
};

}  // namespace engine

#include "engine/GameObject.h"
