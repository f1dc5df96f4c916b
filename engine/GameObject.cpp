/*
 * Carries out the parts of a scene object that need the runtime, its registry or the Transform
 * tree. Creation, attaching components and, while a runtime exists, activation are handed to the
 * registry, whereas parent and child queries go through the object's Transform. A process-wide
 * counter is raised on hierarchy changes so that readers can drop stale results. The helpers at
 * the end serve the templated finders and the component casts.
 */
#include "engine/GameObject.h"

#include <atomic>
#include <stdexcept>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_hierarchyVersion{0};
}  // namespace

GameObject::GameObject(std::string name) { Object::SetName(std::move(name)); }

uint64_t GameObject::HierarchyVersion() { return g_hierarchyVersion.load(std::memory_order_relaxed); }

// Relaxed order is enough to count changes, but a new number does not guarantee that another
// thread also sees the change behind it.
void GameObject::NoteHierarchyChange() { g_hierarchyVersion.fetch_add(1, std::memory_order_relaxed); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().Objects().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    const auto* all = detail::AllGameObjects();
    if (!all) return nullptr;
    for (const auto& go : *all)
        if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->Name() == name) return go.get();
    return nullptr;
}

bool GameObject::IsPersistent() const { return m_scene && m_scene->IsPersistent(); }

void GameObject::SetActive(bool active) {
    // The test is on the object's own flag, so SetActive(true) on an object that is off only
    // because of its parent does nothing.
    if (m_activeSelf == active || IsDestroyed()) return;
    NoteHierarchyChange();
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->Objects().SetActive(this, active);
    } else {
        m_activeSelf = active;
    }
}

void GameObject::SetLayer(int32_t layer) {
    if (layer < 0 || layer >= LayerMask::c_LayerCount) {
        Debug::LogError("Layer " + std::to_string(layer) + " of '" + Name() + "' is outside 0..31");
        return;
    }
    m_layer = layer;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // Taken before the move, which empties the unique_ptr; it is returned only if the registry
    // accepts the component.
    Component* raw = component.get();
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) throw std::logic_error("engine runtime is not running");
    return runtime->Objects().AttachComponent(this, std::move(component)) ? raw : nullptr;
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = m_transform->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

int32_t GameObject::ChildObjectCount() const { return m_transform->ChildCount(); }

GameObject* GameObject::ChildObjectAt(int32_t index) const {
    // The index must lie in 0..ChildObjectCount()-1, as a negative one turns into a huge size_t.
    return m_transform->Children()[static_cast<size_t>(index)]->GetGameObject();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (Transform* child : m_transform->Children()) child->GetGameObject()->SetSceneRecursive(scene);
}

namespace detail {
CastEntry& CastSlot(const std::type_info* from, const std::type_info* to) {
    // Direct-mapped: a pair that collides with another is cast again and takes the slot. A
    // scene sweep meets a few hundred concrete types for each type looked for, so the table
    // is roomy; it is made on the first look-up of a thread (the main thread, in practice).
    constexpr size_t c_Slots = size_t{1} << 14;
    thread_local std::unique_ptr<CastEntry[]> slots;
    if (!slots) slots = std::make_unique<CastEntry[]>(c_Slots);
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(from));
    const auto b = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(to));
    const uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    // The shift by 50 leaves the top 14 bits, 0..16383, which matches the 1 << 14 slots. Raising
    // c_Slots alone would leave the added slots unused. The slot may hold another pair, so the
    // caller has to compare before using it.
    return slots[static_cast<size_t>(h >> 50) & (c_Slots - 1)];
}

const std::vector<std::unique_ptr<GameObject>>* AllGameObjects() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->Objects().Objects() : nullptr;
}
}  // namespace detail

}  // namespace engine
