#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// Draws a deformable mesh (characters). Keeps the blend-shape weights asked of it; its
// bounds are its local bounds (the mesh's when none are set).
class SkinnedMeshRenderer final : public Renderer {
public:
    Mesh* SharedMesh() const { return m_Mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_Mesh = mesh; }
    const Bounds& LocalBoundsSetting() const { return m_LocalBounds; }
    void SetLocalBounds(const Bounds& bounds) { m_LocalBounds = bounds; }
    // 0..100 by convention; unknown indices read 0.
    float GetBlendShapeWeight(int32_t index) const;
    void SetBlendShapeWeight(int32_t index, float weight);

    void Fields(FieldVisitor& v) override;

protected:
    Bounds LocalBounds() const override;

private:
    Ref<Mesh> m_Mesh;
    Bounds m_LocalBounds;
    std::vector<float> m_BlendShapeWeights;
};

}  // namespace engine
