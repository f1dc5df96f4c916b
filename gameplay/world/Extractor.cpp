/*
 * Switches an extractor's visuals between broken and repaired, and shows its level and activity.
 * Awake sets the broken look, PlayUnlock swaps the models, and SetLevel then changes the material
 * of the repaired one. The level-up speed-up is a routine acting on the collect animators alone,
 * while ExtractorActiveState drives the guns and the moving part. Model references are checked
 * before use, so a prefab may leave some of them unset.
 */
#include "gameplay/world/Extractor.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(Extractor)

void Extractor::Awake() {
    // Awake puts back the broken look, so a purchase being restored has to call PlayUnlock after
    // it.
    if (engine::Renderer* broken = m_BrokenRenderer.Get()) {
        broken->SetSharedMaterial(m_DeadMat.Get());
        broken->GetGameObject()->SetActive(true);
    }
    if (engine::GameObject* repaired = m_RepairedModel.Get()) repaired->SetActive(false);
}

void Extractor::ExtractorActiveState(bool _Active) {
    for (const engine::Ref<engine::GameObject>& gun : m_Guns)
        if (engine::GameObject* object = gun.Get()) object->SetActive(_Active);
    // Speed 0 freezes the moving part in its current pose, and speed 1 carries on from there.
    if (engine::Animator* animator = m_MovablePartAnimator.Get()) animator->SetSpeed(_Active ? 1.0f : 0.0f);
}

// The flag is ignored because a material swap has no transition to skip.
void Extractor::Revive(bool) {
    if (engine::Renderer* broken = m_BrokenRenderer.Get()) broken->SetSharedMaterial(m_RevivedMat.Get());
}

void Extractor::SpawnFX() {
    if (m_LevelUpFX) engine::Instantiate(m_LevelUpFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
}

void Extractor::PlayUnlock(bool _Immediate) {
    if (engine::Renderer* broken = m_BrokenRenderer.Get()) broken->GetGameObject()->SetActive(false);
    if (engine::GameObject* repaired = m_RepairedModel.Get()) repaired->SetActive(true);
    if (engine::Renderer* renderer = m_RepairedRenderer.Get(); renderer && !m_RepairedMaterials.empty())
        renderer->SetSharedMaterial(m_RepairedMaterials.front().Get());
    SpawnFX();
    if (engine::Animator* animator = m_RepairedAnimator.Get(); animator && !m_SpawnStateName.empty()) {
        // An immediate unlock jumps to the end of the spawn state and holds it at speed 0;
        // otherwise the state plays from its start. Speed is set both ways because an earlier
        // immediate unlock would have left it at 0.
        animator->Play(m_SpawnStateName, 0, _Immediate ? 1.0f : 0.0f);
        animator->SetSpeed(_Immediate ? 0.0f : 1.0f);
    }
}

void Extractor::SetLevel(int32_t _LevelIndex, bool _Immediate) {
    if (engine::Renderer* renderer = m_RepairedRenderer.Get(); renderer && !m_RepairedMaterials.empty()) {
        // Levels past the last material keep that one: with 3 materials, level 5 gives index 2 and
        // level -1 gives 0. The check for an empty list also keeps the clamp's upper bound from
        // falling below its lower one.
        size_t index = static_cast<size_t>(std::clamp(_LevelIndex, 0, static_cast<int32_t>(m_RepairedMaterials.size()) - 1));
        renderer->SetSharedMaterial(m_RepairedMaterials[index].Get());
    }
    if (_Immediate) return;
    SpawnFX();
    // Two speed-ups at once would set the same animators to different speeds each frame, so the
    // running one is ended first. This stops all routines of the behaviour, including one added
    // later for another purpose.
    StopAllRoutines();
    StartRoutine(LevelUpCoroutine());
}

void Extractor::SetCollectSpeed(float _Speed) {
    for (const engine::Ref<engine::Animator>& ref : m_CollectAnimators)
        if (engine::Animator* animator = ref.Get()) animator->SetSpeed(_Speed);
}

engine::Routine Extractor::LevelUpCoroutine() {
    float t = 0.0f;
    while (t < 1.0f) {
        // Progress grows by 2 per second, so each ramp lasts about half a second. With a factor of
        // 2, the speed is 1.5 after a quarter of a second. The clamp absorbs the last frame's
        // overshoot, so the ramp ends exactly on the factor.
        t += 2.0f * engine::Time::DeltaTime();
        SetCollectSpeed(1.0f + (m_LevelUpSpeedFactor - 1.0f) * engine::Mathf::Clamp01(t));
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(m_LevelUpDuration);
    t = 0.0f;
    // The way back ends exactly at speed 1. With the default values the whole effect takes about 2
    // seconds: 0.5 up, 1 held, 0.5 down.
    while (t < 1.0f) {
        t += 2.0f * engine::Time::DeltaTime();
        SetCollectSpeed(m_LevelUpSpeedFactor + (1.0f - m_LevelUpSpeedFactor) * engine::Mathf::Clamp01(t));
        co_await engine::NextFrame();
    }
}

void Extractor::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BrokenRenderer", m_BrokenRenderer);
    _Visitor.Field("m_RepairedModel", m_RepairedModel);
    _Visitor.Field("m_RepairedAnimator", m_RepairedAnimator);
    _Visitor.Field("m_CollectAnimators", m_CollectAnimators);
    _Visitor.Field("m_RepairedRenderer", m_RepairedRenderer);
    _Visitor.Field("m_RepairedMaterials", m_RepairedMaterials);
    _Visitor.Field("m_LevelUpFX", m_LevelUpFX);
    _Visitor.Field("m_DeadMat", m_DeadMat);
    _Visitor.Field("m_RevivedMat", m_RevivedMat);
    _Visitor.Field("m_LevelUpSpeedFactor", m_LevelUpSpeedFactor);
    _Visitor.Field("m_LevelUpDuration", m_LevelUpDuration);
    _Visitor.Field("m_Guns", m_Guns);
    _Visitor.Field("m_MovablePartAnimator", m_MovablePartAnimator);
    _Visitor.Field("m_SpawnStateName", m_SpawnStateName);
}
