#pragma once

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "gameplay/world/Revivable_Repairable.h"

class GrindableManager;

// A barricade of rocks across a way. Its rocks crumble one by one as the astronaut pays:
// with N rocks in m_ToRemoveWhileSending, rock k (from 1) rises and shrinks away once
// k / (N + 1) of the need is paid, at most one a frame. When the repair completes the
// obstacle stops blocking the navigation and the last rocks go one after the other.
class Revivable_Barrage : public Revivable_Repairable {
public:
    // Designer-set.
    engine::Ref<engine::NavMeshObstacle> m_Blocker;
    std::vector<engine::Ref<engine::GameObject>> m_ToRemoveWhileSending;
    std::vector<engine::Ref<engine::GameObject>> m_LastRockToRemove;
    // Where the need gauge sits on the barricade (local position, Euler degrees).
    engine::Vector3 m_DisplayNeedPosition{0.0f, 3.0f, 0.0f};
    engine::Vector3 m_DisplayNeedOrientation;
    float m_MoveDuration = 0.6f;
    engine::AnimationCurve m_MoveCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_DelayBetweenLastRocksToRemove = 0.25f;

    // How far a removed rock rises while it shrinks away.
    static constexpr float c_RockRise = 3.0f;

    std::string TimeReduceRvKey() const override { return "BarrageTimeReduce"; }
    void Revive(bool _Immediate) override;
    void RefreshState() override;
    void Validate() override;

    // Runtime.
    int32_t CurrentStone() const { return m_CurrentStone; }
    float PercentPerStone() const { return m_PercentPerStone; }

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void PlaceGauge();
    engine::Routine RemoveRock(engine::Ref<engine::GameObject> _Rock);
    engine::Routine RemoveLastRocks();

    int32_t m_CurrentStone = 1;
    float m_PercentPerStone = 1.0f;
    engine::Ref<GrindableManager> m_GrindableManager;
};
