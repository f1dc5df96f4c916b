/*
 * Keeps a renderer's material slots and its cached world box, and enters it in the current
 * RecordSystem while it is enabled. A slot refers to a shared material until GetMaterial or
 * GetMaterials puts a private copy there, which m_instances owns. GetBounds recomputes the world
 * box only when its inputs have changed.
 */
#include "engine/rendering/Renderer.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/Transform.h"
#include "engine/rendering/RecordSystem.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::OnEnable() {
    if (RecordSystem* system = RecordSystem::Current()) system->Register(this);
}

void Renderer::OnDisable() {
    if (RecordSystem* system = RecordSystem::Find()) system->Unregister(this);
}

Material* Renderer::SharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials.front() = material;
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& m : m_Materials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    m_Materials.assign(materials.begin(), materials.end());
}

// Requires slot to be below m_Materials.size(). An empty slot gets a fresh default material
// instead of a clone.
Material* Renderer::OwnCopy(size_t slot) {
    Material* current = m_Materials[slot].Get();
    if (m_instances.size() < m_Materials.size()) m_instances.resize(m_Materials.size());
    // The slot already holds its own copy. If another material was set since, the code below
    // clones that one and the assignment frees the old copy, so pointers to it must not be kept.
    if (current && current == m_instances[slot].get()) return current;
    if (current) {
        m_instances[slot] = current->Clone();
    } else {
        m_instances[slot] = std::make_unique<Material>();
        m_instances[slot]->SetName("Default-Material (Instance)");
    }
    m_Materials[slot] = m_instances[slot].get();
    return m_instances[slot].get();
}

Material* Renderer::GetMaterial() {
    if (m_Materials.empty()) m_Materials.emplace_back();
    return OwnCopy(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < m_Materials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

Bounds Renderer::WorldBoundsOf(const Bounds& local) const {
    const Transform* t = GetTransform();
    Vector3 mn = local.Min(), mx = local.Max();
    // Starts from corner 0, and the loop adds the other seven. Bits 0, 1 and 2 of i pick the
    // maximum of x, y and z: i = 5 gives (mx.x, mn.y, mx.z).
    Bounds world(t->TransformPoint(mn), Vector3::Zero());
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(t->TransformPoint({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
    return world;
}

namespace {
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

Bounds Renderer::GetBounds() const {
    const Bounds local = LocalBounds();
    const uint64_t changes = GetTransform()->WorldChangeCount();
    // The local box is compared exactly, so even a tiny change to it refreshes the kept result.
    if (!m_boundsKept || changes != m_boundsTransformChanges || !Same(local.center, m_boundsFrom.center) ||
        !Same(local.extents, m_boundsFrom.extents)) {
        m_worldBounds = WorldBoundsOf(local);
        m_boundsFrom = local;
        m_boundsTransformChanges = changes;
        m_boundsKept = true;
    }
    return m_worldBounds;
}

void Renderer::Fields(FieldVisitor& v) {
    v.Field("m_Materials", m_Materials);
    v.Field("m_ShadowCastingMode", m_ShadowCastingMode);
    v.Field("m_ReceiveShadows", m_ReceiveShadows);
    v.Field("m_SortingOrder", m_SortingOrder);
}

}  // namespace engine
