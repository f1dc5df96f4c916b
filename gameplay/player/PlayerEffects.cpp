// The texts of the chosen permanent bonuses, one after the other over the astronaut.
#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "gameplay/player/Player.h"
#include "ui/World/TextEffect.h"

void Player::PlayPermaUpgradeFX(const std::vector<std::string>& _ChosenTexts) {
    StartRoutine(PermaUpgradeCoroutine(_ChosenTexts));
}

engine::Routine Player::PermaUpgradeCoroutine(std::vector<std::string> _ChosenTexts) {
    if (m_PermaUpgradeFX) engine::Instantiate(m_PermaUpgradeFX.Get(), GetTransform());
    for (const std::string& text : _ChosenTexts) {
        if (TextEffect* effect = SpawnText(m_PermaUpgradeEffect)) effect->Play(text);
        co_await engine::WaitForSeconds(m_DelayBetweenPermaUpgradeText);
    }
}
