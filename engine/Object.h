#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Component;

namespace detail {
// One slot per live engine object; a slot's generation moves on when its object is
// destroyed, which is how every Ref to it learns it reads null. Main thread only.
struct RefSlots {
    static uint32_t Acquire();
    static void Release(uint32_t slot);
    static void Invalidate(uint32_t slot) { ++Generations()[slot]; }
    static uint32_t Generation(uint32_t slot) { return Generations()[slot]; }
    static std::vector<uint32_t>& Generations() { return s_generations; }

private:
    static inline std::vector<uint32_t> s_generations;  // constant-initialised
};
}  // namespace detail

// Base of everything the engine can destroy and refer to weakly: objects, components,
// assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }
    // Unique among the objects of this process, increasing with creation.
    int32_t GetInstanceID() const { return m_instanceId; }
    // True from the moment Destroy was called on this object (or its game object).
    bool IsDestroyed() const { return m_destroyed; }

    // Marks the object (or component) destroyed now: every Ref to it reads null, its
    // routines stop and OnDisable/OnDestroy run. Memory is freed at the end of the frame,
    // so the caller may keep using the pointer it holds until then. Null or already
    // destroyed objects are ignored.
    static void Destroy(Object* object);
    // Destroys the object once `delaySeconds` of game time have passed.
    static void Destroy(Object* object, float delaySeconds);
    // Moves a root object (or the root object of a component) to the persistent set,
    // which survives single-mode scene loads.
    static void DontDestroyOnLoad(Object* object);

    // All components of type T (a class or an interface) in every loaded scene and in the
    // persistent set, in creation order. Inactive objects are skipped unless includeInactive.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);

    // For Ref.
    uint32_t RefSlot() const { return m_refSlot; }
    uint32_t RefGeneration() const { return m_refGeneration; }

protected:
    // Called by the engine when it destroys the object.
    void MarkDestroyed();

private:
    friend class ObjectRegistry;
    std::string m_name;
    int32_t m_instanceId;
    uint32_t m_refSlot;
    uint32_t m_refGeneration;
    bool m_destroyed = false;
};

}  // namespace engine
