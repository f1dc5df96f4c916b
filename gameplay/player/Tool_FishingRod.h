#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "gameplay/player/Tool.h"

#include "engine/animation/Animator.h"
#include "engine/rendering/LineRenderer.h"
#include "gameplay/player/Tool_FishingRodStopper.h"

// A fishing rod: in cycles, throws a float on a line to the node, waits, reels the catch
// in and hits once. A cycle lasts one frame + m_StartDuration + m_LoopDuration +
// m_EndDuration + about 0.5 s; each one makes a new float and line, and a rod stopped or
// destroyed mid-cycle removes its float and gives no hit for that cycle.
class Tool_FishingRod : public Tool {
public:
    // Designer-set.
    engine::Ref<engine::Animator> m_Animator;
    float m_StartDuration = 0.6f;
    float m_ThrowLineStartPercent = 0.5f;
    float m_LoopDuration = 2.0f;
    float m_EndDuration = 0.6f;
    std::string m_PlayerStartStateName;
    std::string m_FishingRodStartStateName;
    std::string m_PlayerLoopStateName;
    std::string m_FishingRodLoopStateName;
    int32_t m_PlayerLoopStateCount = 1;
    std::string m_PlayerEndStateName;
    std::string m_FishingRodEndStateName;
    engine::Ref<engine::Transform> m_StartFishingSpot;
    float m_FishingDistance = 2.0f;
    engine::TemplateRef<Tool_FishingRodStopper> m_FishingRodStopper;
    engine::TemplateRef<engine::LineRenderer> m_FishingLine;
    engine::AnimationCurve m_FishingStopperStartCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_FishingStopperEndCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_FishingStopperHeight = 1.0f;
    engine::AnimationCurve m_FishingStopperHeightCurve;
    std::string m_StartSound;
    std::string m_EndSound;

    // Run time.
    engine::Ref<Tool_FishingRodStopper> m_FishingRodStopperInstance;
    engine::Ref<engine::LineRenderer> m_FishingLineInstance;

    void OnDestroy() override;
    void Play(IGrinder* _Grinder) override;
    void Stop() override;

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine FishingRoutine();
    void ShowRod(const std::string& _State, float _Time);
    void FollowLine();
    void DestroyCycleObjects();
    engine::Vector3 TipPosition();
};
