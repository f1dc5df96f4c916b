#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/rendering/Renderer.h"
#include "gameplay/world/Transformation.h"

// Swaps a renderer to its end material, animated through a transition material whose
// "_CutoutFactor" follows a curve.
class Transformation_FakeShadow : public Transformation {
public:
    static constexpr const char* c_Property = "_CutoutFactor";

    engine::Ref<engine::Renderer> m_Renderer;
    engine::Ref<engine::Material> m_TransitionMat;
    engine::Ref<engine::Material> m_EndMat;
    float m_FromValue = 0.0f;
    float m_ToValue = 1.0f;
    float m_Duration = 1.0f;
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void Play(bool _Immediate) override;
    void Stop() override { StopAllRoutines(); }
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    struct Animation;
};
