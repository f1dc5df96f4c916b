#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "gameplay/world/Transformation.h"

// Moves one blend-shape weight of skinned meshes to a value, then plays its
// post-transformations.
class Transformation_BlendShape : public Transformation {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_SMRenderers;
    int32_t m_BlendShapeIndex = 0;
    bool m_HasOldValue = false;
    float m_OldBlendShapeValue = 0.0f;
    float m_BlendShapeValue = 100.0f;
    float m_Duration = 1.0f;
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_HasPostTransfos = false;
    engine::Ref<engine::GameObject> m_PostTransfosContainer;

    void Awake() override;
    // Immediate: the weight is set and the post-transformations play at once. Animated:
    // one curve animation drives every renderer (from m_OldBlendShapeValue when set, else
    // from each one's own weight); the post-transformations play, animated, at its end.
    void Play(bool _Immediate) override;
    void Stop() override { StopAllRoutines(); }
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    struct Animation;
    std::vector<engine::Ref<Transformation>> m_PostTransfos;
};
