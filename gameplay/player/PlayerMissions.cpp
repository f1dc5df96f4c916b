// The astronaut's mission hints.
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "gameplay/player/Player.h"
#include "ui/World/TextEffect.h"

// Remembers and logs the reason a goal was not met, then shows it as a text attached to the
// astronaut; without a prefab, just the first two happen.
void Player::PlayGoalNotReachedFX(const std::string& _Text) {
    m_LastGoalNotReachedText = _Text;
    engine::Debug::Log("[Player] Goal not reached : " + _Text);
    if (!m_GoalNotReachedFX) return;
    if (TextEffect* effect = engine::Instantiate(m_GoalNotReachedFX, GetTransform())) {
        effect->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        effect->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        effect->Play(_Text);
    }
}
