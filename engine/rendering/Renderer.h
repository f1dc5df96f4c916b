#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/EnumNames.h"
#include "engine/Material.h"
#include "engine/Ref.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
OUTPOST_ENUM_NAMES(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly)

// Base of everything drawn: its materials and what the main camera sees of it. Renderers
// share their materials (SharedMaterials); GetMaterial/GetMaterials give the renderer its
// own copies to change, made on first use and kept as long as the renderer.
// Once per frame, before rendering, each enabled renderer on an active object is tested
// against the main camera's view: becoming visible or invisible sends OnBecameVisible /
// OnBecameInvisible to the components of its object. Disabling a visible renderer (on an
// object that stays active) sends OnBecameInvisible at the next check.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // Every slot (null where a material is gone).
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // Slot 0's own copy.
    Material* GetMaterial();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every slot.
    std::vector<Material*> GetMaterials();
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    int32_t MaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }

    bool IsVisible() const { return m_visible; }
    // World-space box around what is drawn (kept until the transform or the local box changes).
    virtual Bounds GetBounds() const;

    ShadowCastingMode ShadowCasting() const { return m_ShadowCastingMode; }
    void SetShadowCasting(ShadowCastingMode mode) { m_ShadowCastingMode = mode; }
    bool ReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    int32_t SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int32_t order) { m_SortingOrder = order; }

    void Fields(FieldVisitor& v) override;

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Box in local space of what is drawn (a unit cube by default).
    virtual Bounds LocalBounds() const { return Bounds(Vector3::Zero(), Vector3::One()); }
    // The world box around a local box under this object's transform.
    Bounds WorldBoundsOf(const Bounds& local) const;
    // Once per frame after LateUpdate, while registered (trails sample their path).
    virtual void RecordFrame() {}

private:
    friend class RecordSystem;
    Material* OwnCopy(size_t slot);

    std::vector<Ref<Material>> m_Materials;
    std::vector<std::unique_ptr<Material>> m_instances;
    ShadowCastingMode m_ShadowCastingMode = ShadowCastingMode::On;
    bool m_ReceiveShadows = true;
    int32_t m_SortingOrder = 0;
    bool m_visible = false;
    // GetBounds' last answer, and what it was computed from.
    mutable Bounds m_worldBounds;
    mutable Bounds m_boundsFrom;
    mutable uint64_t m_boundsTransformChanges = 0;
    mutable bool m_boundsKept = false;
};

}  // namespace engine
