// Floating texts and effects shown on the astronaut.
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "gameplay/player/Player.h"
#include "ui/World/TextEffect.h"

TextEffect* Player::SpawnTextEffect(const engine::TemplateRef<TextEffect>& _Template) {
    if (!_Template) return nullptr;
    TextEffect* effect = engine::Instantiate(_Template, GetTransform());
    if (!effect) return nullptr;
    effect->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    effect->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    return effect;
}

void Player::PlayTouchGoalFX() {
    if (TextEffect* effect = SpawnTextEffect(m_TouchGoalEffect)) effect->Play();
}

void Player::PlaySaveWorkerFX() {
    if (TextEffect* effect = SpawnTextEffect(m_SaveWorkerEffect)) effect->Play();
}

void Player::PlayGoalNotReachedFX(const std::string& _Text) {
    if (TextEffect* effect = SpawnTextEffect(m_GoalNotReachEffect)) effect->Play(_Text);
}

void Player::PlayCollectFromExtractorFX() {
    engine::Debug::Log("collect from extractor effect");
    if (TextEffect* effect = SpawnTextEffect(m_CollectFromExtractorEffect)) effect->Play();
}

void Player::PlayPermaUpgradeFX(const std::vector<std::string>& _ChosenTexts) {
    StartRoutine(PermaUpgradeCoroutine(_ChosenTexts));
}

engine::Routine Player::PermaUpgradeCoroutine(std::vector<std::string> _ChosenTexts) {
    if (m_PermaUpgradeFX) engine::Instantiate(m_PermaUpgradeFX.Get(), GetTransform());
    for (const std::string& text : _ChosenTexts) {
        if (TextEffect* effect = SpawnTextEffect(m_PermaUpgradeEffect)) effect->Play(text);
        co_await engine::WaitForSeconds(m_DelayBetweenPermaUpgradeText);
    }
}
