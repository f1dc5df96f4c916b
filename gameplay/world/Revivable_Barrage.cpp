/*
 * Clears a barricade in step with the payment of its need, then opens the way when the repair is
 * validated. Update polls the need's progression and starts one RemoveRock routine per threshold
 * passed, with m_CurrentStone as the cursor into the list. Validate starts RemoveLastRocks for the
 * animated ending, while RefreshState hides everything at once if the barricade is already
 * repaired.
 */
#include "gameplay/world/Revivable_Barrage.h"

#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/GrindableManager.h"
#include "ui/World/DisplayNeedCompletion.h"

void Revivable_Barrage::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_Blocker", m_Blocker);
    _Visitor.Field("m_ToRemoveWhileSending", m_ToRemoveWhileSending);
    _Visitor.Field("m_LastRockToRemove", m_LastRockToRemove);
    _Visitor.Field("m_DisplayNeedPosition", m_DisplayNeedPosition);
    _Visitor.Field("m_DisplayNeedOrientation", m_DisplayNeedOrientation);
    _Visitor.Field("m_MoveDuration", m_MoveDuration);
    _Visitor.Field("m_MoveCurve", m_MoveCurve);
    _Visitor.Field("m_ScaleCurve", m_ScaleCurve);
    _Visitor.Field("m_DelayBetweenLastRocksToRemove", m_DelayBetweenLastRocksToRemove);
}

void Revivable_Barrage::Awake() {
    Revivable_Repairable::Awake();
    m_GrindableManager = SingletonMB<GrindableManager>::Instance();
    m_CurrentStone = 1;
    // The extra share keeps the last part of the payment for the final rocks: 4 rocks give 0.2
    // each, so they go at 0.2, 0.4, 0.6 and 0.8. An empty list gives 1, never a division by zero.
    m_PercentPerStone = 1.0f / static_cast<float>(m_ToRemoveWhileSending.size() + 1);
    if (GrindableManager* grindables = m_GrindableManager.Get()) grindables->RegisterRevivableRepairable(this);
}

// Rock k (from 1) goes once k / (N + 1) of the need is paid; one rock a frame, so after a
// restart the rocks already paid for go again one after the other.
void Revivable_Barrage::Update() {
    Revivable_Repairable::Update();
    if (m_IsRepaired) return;
    NeedCurrency* need = m_NeedCurrency.Get();
    if (!need) return;
    const size_t index = static_cast<size_t>(m_CurrentStone - 1);
    if (index >= m_ToRemoveWhileSending.size()) return;
    if (need->GetProgression() < m_PercentPerStone * static_cast<float>(m_CurrentStone)) return;
    StartRoutine(RemoveRock(m_ToRemoveWhileSending[index]));
    // Advanced as soon as the routine starts, not when it ends, so the same rock is never started
    // twice. After the last rock the index equals the list size and the check above stops further
    // work.
    ++m_CurrentStone;
}

engine::Routine Revivable_Barrage::RemoveRock(engine::Ref<engine::GameObject> _Rock) {
    engine::GameObject* rock = _Rock.Get();
    if (!rock) co_return;
    const engine::Vector3 startScale = rock->GetTransform()->LocalScale();
    const engine::Vector3 start = rock->GetTransform()->Position();
    const engine::Vector3 target = start + engine::Vector3::Up() * c_RockRise;
    float t = 0.0f;
    while (t < 1.0f) {
        // A duration of zero or less finishes in a single step. With 0.6 seconds, a frame of 0.15
        // seconds adds 0.25.
        t += m_MoveDuration > 0.0f ? engine::Time::DeltaTime() / m_MoveDuration : 1.0f;
        // Fetched again after each wait, because the rock may have been destroyed between frames.
        rock = _Rock.Get();
        if (!rock) co_return;
        rock->GetTransform()->SetLocalScale(
            engine::Vector3::Lerp(startScale, engine::Vector3::Zero(), engine::Mathf::Clamp01(m_ScaleCurve.Evaluate(t))));
        rock->GetTransform()->SetPosition(
            engine::Vector3::Lerp(start, target, engine::Mathf::Clamp01(m_MoveCurve.Evaluate(t))));
        co_await engine::NextFrame();
    }
}

void Revivable_Barrage::Revive(bool _Immediate) {
    Revivable_Repairable::Revive(_Immediate);
    // The gauge is made during the revival, after its refresh: place it now.
    PlaceGauge();
}

void Revivable_Barrage::RefreshState() {
    Revivable_Repairable::RefreshState();
    if (m_IsRepaired) {
        if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
        for (const auto& rock : m_ToRemoveWhileSending)
            if (engine::GameObject* go = rock.Get()) go->SetActive(false);
        for (const auto& rock : m_LastRockToRemove)
            if (engine::GameObject* go = rock.Get()) go->SetActive(false);
        return;
    }
    PlaceGauge();
}

void Revivable_Barrage::PlaceGauge() {
    // Reached from both Revive and RefreshState, so it must tolerate a gauge that does not exist
    // yet.
    if (m_IsRepaired || !m_IsRevived) return;
    DisplayNeedCompletion* gauge = m_DisplayNeedCompletionZone.Get();
    if (!gauge) return;
    gauge->GetTransform()->SetLocalPosition(m_DisplayNeedPosition);
    gauge->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(m_DisplayNeedOrientation));
}

void Revivable_Barrage::Validate() {
    Revivable_Repairable::Validate();
    StartRoutine(RemoveLastRocks());
}

engine::Routine Revivable_Barrage::RemoveLastRocks() {
    // Done before the first wait, so the way opens while the last rocks are still shrinking.
    if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
    for (const auto& rock : m_LastRockToRemove) {
        StartRoutine(RemoveRock(rock));
        // Removals overlap when this delay is shorter than m_MoveDuration: with 0.25 and 0.6
        // seconds, the third rock starts at about 0.5, before the first has finished.
        co_await engine::WaitForSeconds(m_DelayBetweenLastRocksToRemove);
    }
    for (const auto& rock : m_ToRemoveWhileSending)
        if (engine::GameObject* go = rock.Get()) go->SetActive(false);
}

OUTPOST_REGISTER_COMPONENT(Revivable_Barrage)
