/*
 * Runs a fishing rod as one endless routine whose phases are reset, throw, wait, reel-in and
 * catch. Each phase moves a progress value from 0 to 1 over its duration and uses it to set the
 * grinder's pose, the rod's pose and the float's position by hand, frame by frame. The float and
 * line are made during the throw, shared by the later phases through the two instance references,
 * and removed at the catch. Play starts the routine; Stop and OnDestroy end it and remove whatever
 * the current cycle has made.
 */
#include "gameplay/player/Tool_FishingRod.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/LineRenderer.h"
#include "gameplay/player/IGrinder.h"
#include "gameplay/player/Tool_FishingRodStopper.h"

OUTPOST_REGISTER_COMPONENT(Tool_FishingRod)

using engine::Mathf;
using engine::Vector3;

namespace {
// One step of a timed phase: a phase of no length ends at once.
float Advance(float _T, float _Duration) {
    // With a duration of 0.6 s, a frame of 0.06 s adds 0.1. The last step can pass 1, as nothing
    // is clamped here.
    return _Duration > 0.0f ? _T + engine::Time::DeltaTime() / _Duration : 1.0f;
}
}  // namespace

void Tool_FishingRod::OnDestroy() {
    Tool::OnDestroy();
    // Tool::OnDestroy calls Stop only while the rod plays, so the cleanup is repeated here; a
    // second run finds both references empty and does nothing.
    DestroyCycleObjects();
}

void Tool_FishingRod::Play(IGrinder* _Grinder) {
    Tool::Play(_Grinder);
    StartRoutine(FishingRoutine());
}

void Tool_FishingRod::Stop() {
    Tool::Stop();
    StopAllRoutines();
    // Ending the routine does not remove the float and line it has made, so they are destroyed
    // here.
    DestroyCycleObjects();
}

void Tool_FishingRod::ShowRod(const std::string& _State, float _Time) {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(_State, 0, _Time);
}

Vector3 Tool_FishingRod::TipPosition() {
    // Without a designer-set spot the rod's own position serves as the tip.
    engine::Transform* tip = m_StartFishingSpot ? m_StartFishingSpot.Get() : GetTransform();
    return tip->Position();
}

void Tool_FishingRod::FollowLine() {
    engine::LineRenderer* line = m_FishingLineInstance.Get();
    Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get();
    if (!line || !stopper) return;
    line->SetPositionCount(2);
    line->SetPosition(0, TipPosition());
    line->SetPosition(1, stopper->GetTransform()->Position());
}

void Tool_FishingRod::DestroyCycleObjects() {
    if (engine::LineRenderer* line = m_FishingLineInstance.Get()) engine::Object::Destroy(line->GetGameObject());
    if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get())
        engine::Object::Destroy(stopper->GetGameObject());
    // The throw phase makes a new float only when this reference is empty, so it must be cleared
    // for the next cycle.
    m_FishingLineInstance = nullptr;
    m_FishingRodStopperInstance = nullptr;
}

engine::Routine Tool_FishingRod::FishingRoutine() {
    while (true) {
        // Reset.
        IGrinder* grinder = Grinder();
        // The grinder is fetched again after each wait because it can go while the routine is
        // suspended. A missing grinder ends the routine, not just the cycle.
        if (!grinder) co_return;
        grinder->PlayAnimState(m_PlayerStartStateName, 0.0f);
        ShowRod(m_FishingRodStartStateName, 0.0f);
        co_await engine::NextFrame();

        // Throw.
        grinder = Grinder();
        if (!grinder) co_return;
        // The target is read once per cycle, so the float does not follow a node that moves during
        // the throw.
        Vector3 dst = grinder->GetGrindablePos();
        const float p = m_ThrowLineStartPercent;
        float t = 0.0f;
        while (t < 1.0f) {
            t = Advance(t, m_StartDuration);
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->PlayAnimState(m_PlayerStartStateName, t);
            ShowRod(m_FishingRodStartStateName, t);
            // With the default values the float appears once t passes 0.5, about 0.3 s into a
            // throw of 0.6 s.
            if (t > p) {
                if (!m_FishingRodStopperInstance) {
                    m_FishingRodStopperInstance =
                        engine::Instantiate(m_FishingRodStopper, TipPosition(), engine::Quaternion::Identity());
                    if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get())
                        stopper->InitCurrency(grinder->GetGrindableCurrency());
                    m_FishingLineInstance = engine::Instantiate(m_FishingLine, GetTransform());
                }
                if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get()) {
                    // Maps the rest of the throw to 0..1: with p = 0.5, t = 0.75 gives u = 0.5.
                    // The test on p avoids a division by zero at p = 1.
                    float u = p < 1.0f ? (t - p) / (1.0f - p) : 1.0f;
                    float k = Mathf::Clamp01(m_FishingStopperStartCurve.Evaluate(u));
                    // The start point is the tip's position in this frame, so the float's path
                    // stays joined to the moving rod. Clamping k keeps it between tip and target
                    // even if the curve overshoots.
                    stopper->GetTransform()->SetPosition(Vector3::LerpUnclamped(TipPosition(), dst, k));
                }
                FollowLine();
            }
            co_await engine::NextFrame();
        }

        // Wait.
        grinder = Grinder();
        if (!grinder) co_return;
        grinder->PlayAnimState(m_PlayerLoopStateName, 0.0f);
        ShowRod(m_FishingRodLoopStateName, 0.0f);
        PlaySound(m_StartSound);
        // The grinder's level facing is taken once, before the wait, and later sets where the
        // reel-in ends. It stays zero without a transform or when the facing is nearly vertical.
        Vector3 dir = Vector3::Zero();
        if (engine::Transform* grinderTr = grinder->GetGrinderTransform()) {
            dir = grinderTr->Forward();
            dir.y = 0.0f;
            dir = dir.Magnitude() > 1e-5f ? dir.Normalized() : Vector3::Zero();
        }
        t = 0.0f;
        while (t < 1.0f) {
            t = Advance(t, m_LoopDuration);
            // Plays the loop state m_PlayerLoopStateCount times within m_LoopDuration: with a
            // count of 3, t = 0.5 gives 1.5, so the second pass is at 0.5.
            float scaled = t * static_cast<float>(m_PlayerLoopStateCount);
            float u = scaled - std::floor(scaled);
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->PlayAnimState(m_PlayerLoopStateName, u);
            ShowRod(m_FishingRodLoopStateName, u);
            // The float rests, but the tip moves with the rod's pose, so the line is still updated
            // each frame.
            FollowLine();
            co_await engine::NextFrame();
        }

        // Reel-in.
        grinder = Grinder();
        if (!grinder) co_return;
        grinder->PlayAnimState(m_PlayerEndStateName, 0.0f);
        ShowRod(m_FishingRodEndStateName, 0.0f);
        PlaySound(m_EndSound);
        Vector3 org = dst;
        Vector3 grinderPos = grinder->GetGrinderTransform() ? grinder->GetGrinderTransform()->Position() : org;
        // The reel-in ends behind the grinder by half the fishing distance, 1 unit for the default
        // 2. With a zero dir it ends at the grinder's own position.
        dst = grinderPos + dir * (m_FishingDistance * -0.5f);
        if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get()) stopper->EnableCurrency();
        t = 0.0f;
        while (t < 1.0f) {
            t = Advance(t, m_EndDuration);
            float e = m_FishingStopperEndCurve.Evaluate(t);
            // The height is looked up by the eased progress e, not by t, so the arc keeps its
            // shape along the path however the end curve changes the speed.
            float h = m_FishingStopperHeightCurve.Evaluate(e);
            if (Tool_FishingRodStopper* stopper = m_FishingRodStopperInstance.Get()) {
                engine::Transform* tr = stopper->GetTransform();
                tr->SetPosition(Vector3::LerpUnclamped(org, dst, Mathf::Clamp01(e)) +
                                Vector3::Up() * (m_FishingStopperHeight * Mathf::Clamp01(h)));
                Vector3 toTip = TipPosition() - tr->Position();
                // Turns the float's up axis along the line. At almost no distance there is no
                // direction to normalise, so the last rotation stays.
                if (toTip.Magnitude() > 1e-5f) tr->SetUp(toTip.Normalized());
            }
            FollowLine();
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->PlayAnimState(m_PlayerEndStateName, t);
            ShowRod(m_FishingRodEndStateName, t);
            co_await engine::NextFrame();
        }

        // Catch: the cycle's only hit.
        DestroyCycleObjects();
        grinder = Grinder();
        if (!grinder) co_return;
        grinder->GrindHit();
        t = 0.0f;
        while (t < 1.0f) {
            // Twice the frame time fills t in 0.5 s. This blend leads both animators back to their
            // start states before the next cycle sets them to time 0.
            t += 2.0f * engine::Time::DeltaTime();
            grinder = Grinder();
            if (!grinder) co_return;
            grinder->CrossFadeAnimState(m_PlayerStartStateName, 0.5f, t);
            if (engine::Animator* animator = m_Animator.Get())
                animator->CrossFade(m_FishingRodStartStateName, 0.5f, 0, 0.0f, t);
            co_await engine::NextFrame();
        }
    }
}

void Tool_FishingRod::Fields(engine::FieldVisitor& _Visitor) {
    Tool::Fields(_Visitor);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_StartDuration", m_StartDuration);
    _Visitor.Field("m_ThrowLineStartPercent", m_ThrowLineStartPercent);
    _Visitor.Field("m_LoopDuration", m_LoopDuration);
    _Visitor.Field("m_EndDuration", m_EndDuration);
    _Visitor.Field("m_PlayerStartStateName", m_PlayerStartStateName);
    _Visitor.Field("m_FishingRodStartStateName", m_FishingRodStartStateName);
    _Visitor.Field("m_PlayerLoopStateName", m_PlayerLoopStateName);
    _Visitor.Field("m_FishingRodLoopStateName", m_FishingRodLoopStateName);
    _Visitor.Field("m_PlayerLoopStateCount", m_PlayerLoopStateCount);
    _Visitor.Field("m_PlayerEndStateName", m_PlayerEndStateName);
    _Visitor.Field("m_FishingRodEndStateName", m_FishingRodEndStateName);
    _Visitor.Field("m_StartFishingSpot", m_StartFishingSpot);
    _Visitor.Field("m_FishingDistance", m_FishingDistance);
    _Visitor.Field("m_FishingRodStopper", m_FishingRodStopper);
    _Visitor.Field("m_FishingLine", m_FishingLine);
    _Visitor.Field("m_FishingStopperStartCurve", m_FishingStopperStartCurve);
    _Visitor.Field("m_FishingStopperEndCurve", m_FishingStopperEndCurve);
    _Visitor.Field("m_FishingStopperHeight", m_FishingStopperHeight);
    _Visitor.Field("m_FishingStopperHeightCurve", m_FishingStopperHeightCurve);
    _Visitor.Field("m_StartSound", m_StartSound);
    _Visitor.Field("m_EndSound", m_EndSound);
}
