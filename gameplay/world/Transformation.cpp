/*
 * Drives timed visual changes and handles an object's transformations as a group. CurveRoutine
 * only keeps time; the animation object it is given does the visible work in Apply and Finish. The
 * group helpers resolve each reference when it is used, so a destroyed component is skipped.
 */
#include "gameplay/world/Transformation.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

void Transformation::Fields(engine::FieldVisitor& _Visitor) { _Visitor.Field("m_AlwaysImmediate", m_AlwaysImmediate); }

engine::RoutineHandle Transformation::StartCurveAnimation(std::shared_ptr<CurveAnimation> _Animation) {
    return StartRoutine(CurveRoutine(std::move(_Animation)));
}

// Holding the shared pointer by value keeps the animation alive for as long as the routine runs.
engine::Routine Transformation::CurveRoutine(std::shared_ptr<CurveAnimation> _Animation) {
    float t = 0.0f;
    while (true) {
        // A duration of zero (or less) reaches the end at once instead of dividing by it.
        if (_Animation->m_Duration > 0.0f) {
            t += engine::Time::DeltaTime() / _Animation->m_Duration;
        } else {
            t = 1.0f;
        }
        float c = _Animation->m_Curve.Evaluate(t);
        _Animation->Apply(_Animation->Clamped() ? engine::Mathf::Clamp01(c) : c);
        co_await engine::NextFrame();
        // Tested after the wait, so the last applied value is shown for a frame. With a duration
        // of 1 second and frames of 0.4, t runs 0.4, 0.8, 1.2, and Finish follows one frame later.
        if (t >= 1.0f) {
            _Animation->Finish();
            co_return;
        }
    }
}

std::vector<engine::Ref<Transformation>> Transformation::TransformationsOf(
    const engine::Ref<engine::GameObject>& _Container) {
    std::vector<engine::Ref<Transformation>> out;
    if (engine::GameObject* container = _Container.Get()) {
        for (Transformation* t : container->GetComponents<Transformation>()) out.emplace_back(t);
    }
    return out;
}

void Transformation::PlayAll(const std::vector<engine::Ref<Transformation>>& _Transfos, bool _Immediate) {
    for (const auto& t : _Transfos)
        if (Transformation* transfo = t.Get()) transfo->Play(_Immediate);
}

void Transformation::StopAll(const std::vector<engine::Ref<Transformation>>& _Transfos) {
    for (const auto& t : _Transfos)
        if (Transformation* transfo = t.Get()) transfo->Stop();
}
