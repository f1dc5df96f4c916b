#pragma once

#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/rendering/MeshRenderer.h"
#include "gameplay/world/Transformation.h"

// Drives the material float "_ColorCutoff" of renderers from 0 (set at creation) to 1; the
// animation follows its curve unclamped, so an overshooting curve shows above 1.
class Transformation_ColorCutoff : public Transformation {
public:
    static constexpr const char* c_Property = "_ColorCutoff";

    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
    float m_AnimDuration = 1.0f;
    engine::AnimationCurve m_AnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void Awake() override;
    void Play(bool _Immediate) override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    struct Animation;
    void Write(float _Value);
};
