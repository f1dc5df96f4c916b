#pragma once

#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// One visual change of a world element (model, materials, colours, blend shapes, scale,
// animator state, shader parameter), played at once or as a short timed animation, and
// stoppable. The kinds derive from it.
class Transformation : public engine::Behaviour {
public:
    // Designer-set: the kinds that honour it behave as if every play were immediate.
    bool m_AlwaysImmediate = false;

    virtual void Play(bool _Immediate) { (void)_Immediate; }
    virtual void Stop() {}

    void Fields(engine::FieldVisitor& _Visitor) override;

    // Every transformation component of the object itself (children left out), in
    // component order; empty for no object.
    static std::vector<engine::Ref<Transformation>> TransformationsOf(const engine::Ref<engine::GameObject>& _Container);
    static void PlayAll(const std::vector<engine::Ref<Transformation>>& _Transfos, bool _Immediate);
    static void StopAll(const std::vector<engine::Ref<Transformation>>& _Transfos);

protected:
    // One timed curve animation. Play records the start values in one of these and hands it
    // to StartCurveAnimation; each frame the routine moves t on by frame time / duration and
    // calls Apply with the curve at t (clamped to [0, 1] unless Clamped() is false), then
    // waits a frame; on the first frame that finds t >= 1 it calls Finish, which sets the
    // exact target. The animation thus shows at least one interpolated frame and ends one
    // frame after t first reaches 1.
    struct CurveAnimation {
        virtual ~CurveAnimation() = default;
        virtual void Apply(float _Progress) = 0;
        virtual void Finish() = 0;
        virtual bool Clamped() const { return true; }
        float m_Duration = 1.0f;
        engine::AnimationCurve m_Curve;
    };
    engine::RoutineHandle StartCurveAnimation(std::shared_ptr<CurveAnimation> _Animation);

    // The play is immediate: asked so, or always so for the kinds that honour the setting.
    bool Immediate(bool _Immediate) const { return _Immediate || m_AlwaysImmediate; }

private:
    engine::Routine CurveRoutine(std::shared_ptr<CurveAnimation> _Animation);
};
