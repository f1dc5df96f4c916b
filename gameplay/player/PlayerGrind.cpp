// The astronaut as a grinder: what its tool asks of it (the hit moment, the point it works
// at, the animation states it scrubs) over the resource nodes it stands at.
#include "framework/Haptics/HapticManager.h"
#include "gameplay/player/Player.h"

using engine::Vector3;

void Player::GrindHit() {
    for (const engine::Ref<IGrindable>& ref : std::vector<engine::Ref<IGrindable>>(m_Grindables)) {
        IGrindable* node = ref.Get();
        if (!node || !node->CanBeGrinded()) continue;
        const int32_t count = m_IsGoldenTool ? m_GoldenToolGrindCount : m_GrindHitCount;
        const int32_t minReward = m_IsGoldenTool ? m_GoldenToolMinReward : 0;
        if (node->GrindHit(GetTransform()->Position(), count, minReward, true)) onGrindCurrency.Invoke(node);
    }
    if (HapticManager* haptic = m_HapticManager.Get()) haptic->PlayLightHaptic();
}

Vector3 Player::GetGrindablePos() {
    Vector3 sum = Vector3::Zero();
    int32_t count = 0;
    for (const engine::Ref<IGrindable>& ref : m_Grindables) {
        if (IGrindable* node = ref.Get()) {
            sum += node->GetGrindPosition();
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : Vector3::Zero();
}

void Player::PlayAnimState(const std::string& _StateName, float _Percent) {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(_StateName, 0, _Percent);
}

void Player::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
    if (engine::Animator* animator = m_Animator.Get()) animator->CrossFade(_StateName, _Duration, 0, _Percent);
}

CurrencyData* Player::GetGrindableCurrency() {
    for (const engine::Ref<IGrindable>& ref : m_Grindables)
        if (IGrindable* node = ref.Get(); node && node->CanBeGrinded()) return node->GetCurrencyData();
    return nullptr;
}
