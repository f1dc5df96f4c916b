/*
 * Gives each engine object its identity and routes requests to destroy it. Construction takes an
 * instance id and a reference slot and remembers the slot's current generation; destruction moves
 * that generation on, so whoever compares the two sees the object as gone. The static calls sort
 * an object by its dynamic type and pass game objects and components to the current runtime's
 * registry, while other objects are just marked.
 */
#include "engine/Object.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace engine {
namespace detail {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<uint32_t>();  // usable during static destruction
    return *slots;
}
}  // namespace

uint32_t RefSlots::Acquire() {
    auto& free = FreeSlots();
    // A reused slot keeps the generation it had reached. If its first object had generation 0 and
    // was destroyed, the next one starts at 1, so a stale reference does not match the newcomer.
    if (!free.empty()) {
        uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    s_generations.push_back(0);
    return static_cast<uint32_t>(s_generations.size() - 1);
}

void RefSlots::Release(uint32_t slot) { FreeSlots().push_back(slot); }
}  // namespace detail

namespace {
int32_t NextInstanceId() {
    static int32_t next = 0;
    return ++next;
}
}  // namespace

Object::Object()
    : m_instanceId(NextInstanceId()),
      m_refSlot(detail::RefSlots::Acquire()),
      m_refGeneration(detail::RefSlots::Generation(m_refSlot)) {}

Object::~Object() {
    // MarkDestroyed has already moved the generation on if it ran, so each object does so once.
    // This comes before Release, which offers the slot to the next object.
    if (!m_destroyed) detail::RefSlots::Invalidate(m_refSlot);
    detail::RefSlots::Release(m_refSlot);
}

void Object::MarkDestroyed() {
    if (m_destroyed) return;
    m_destroyed = true;
    detail::RefSlots::Invalidate(m_refSlot);
}

void Object::Destroy(Object* object) {
    if (!object || object->m_destroyed) return;
    Runtime* runtime = Runtime::TryCurrent();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (runtime) runtime->Objects().DestroyGameObject(go);
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        // The game object keeps a raw pointer to its Transform, and the parent and child links run
        // through it, so it can only go together with the object.
        if (dynamic_cast<Transform*>(component)) {
            Debug::LogError("Cannot destroy the Transform of '" + component->Name() +
                            "'; destroy its game object instead");
            return;
        }
        if (runtime) runtime->Objects().DestroyComponent(component);
        return;
    }
    // Assets and other plain objects: nothing owns them here; they only read as destroyed.
    object->MarkDestroyed();
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->m_destroyed) return;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime || delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    runtime->Objects().DestroyLater(object, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || object->m_destroyed) return;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* component = dynamic_cast<Component*>(object)) go = component->GetGameObject();
    }
    if (!go) return;
    runtime->Objects().MakePersistent(go);
}

}  // namespace engine
