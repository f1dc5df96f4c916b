#pragma once

#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "gameplay/world/Transformation.h"

// Brings the local scale of transforms to a value, then plays its post-transformations.
class Transformation_Scale : public Transformation {
public:
    std::vector<engine::Ref<engine::Transform>> m_Transforms;
    bool m_HasOld = false;
    engine::Vector3 m_OldScale;
    engine::Vector3 m_ToScale = engine::Vector3::One();
    float m_Duration = 1.0f;
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_HasPostTransfos = false;
    engine::Ref<engine::GameObject> m_PostTransfosContainer;

    void Awake() override;
    // Immediate: scale set and post-transformations played at once. Animated: one curve
    // animation drives every transform (from m_OldScale when set, else from each one's own
    // scale); the post-transformations play, animated, at its end.
    void Play(bool _Immediate) override;
    void Stop() override { StopAllRoutines(); }
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    struct Animation;
    std::vector<engine::Ref<Transformation>> m_PostTransfos;
};
