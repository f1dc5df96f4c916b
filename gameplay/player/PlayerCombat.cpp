// The astronaut's side of combat: the attacker list and the choice of target, the attack
// loop that shoots at the nearest attacker, and taking damage. The astronaut registers with
// the combat registry in Player.cpp.
#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerUI.h"

using engine::Vector3;

// Runs the astronaut's fight from a shared list, m_AttackTargets. Attackers enter and leave it
// through RegisterAttacker and UnregisterAttacker, which also switch the camera's combat mode.
// Each frame AttackLoop asks GetNearestAttack for a target, keeps it in m_CurrentAttackTarget for
// the chest aim in LateUpdate, and fires bullets at it while it is in range. TakeDamage is the
// other direction: it lowers m_Life and starts the death state when life runs out.
void Player::CombatFields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_BulletPrefab", m_BulletPrefab);
    _Visitor.Field("m_BulletSpeed", m_BulletSpeed);
}

Vector3 Player::GetAttackPosition() { return GetTransform()->Position(); }

Vector3 Player::GetAttackTarget() { return GetTransform()->Position() + Vector3::Up() * 0.5f; }

// Drops gone or dead attackers before measuring, so the scan below can use each entry without a
// check. When that empties the list the combat camera goes off here, which covers attackers that
// die without unregistering.
IAttack* Player::GetNearestAttack() {
    if (m_AttackTargets.empty()) return nullptr;
    std::erase_if(m_AttackTargets, [](const engine::Ref<IAttack>& _A) { return !_A || _A->IsDead(); });
    if (m_AttackTargets.empty()) {
        if (MainCamera* camera = m_MainCamera.Get()) camera->EnableCombatMode(false);
        return nullptr;
    }
    IAttack* nearest = nullptr;
    float best = 0.0f;
    Vector3 here = GetAttackPosition();
    for (const engine::Ref<IAttack>& attacker : m_AttackTargets) {
        float d = Vector3::Distance(attacker->GetAttackPosition(), here);
        // The first attacker is taken whatever its distance, as best starts at 0. On a tie the
        // earlier one stays: distances 4, 2.5 and 2.5 give the second.
        if (!nearest || d < best) {
            nearest = attacker.Get();
            best = d;
        }
    }
    return nearest;
}

// Each frame: raises the attack when a live attacker exists and shoots at the nearest one
// at the fire rate while it is within range; lowers it otherwise. A live attacker beyond the
// range raises and lowers the attack within the same frame.
void Player::AttackLoop() {
    m_CurrentAttackTarget = GetNearestAttack();
    IAttack* target = m_CurrentAttackTarget.Get();
    bool alive = target && !target->IsDead();
    // The animation triggers and the gun are set only on the change into the attack, not again on
    // each frame that it lasts.
    if (!m_IsAttacking && alive) {
        m_IsAttacking = true;
        if (engine::GameObject* gun = m_GunGo.Get()) gun->SetActive(true);
        if (m_State == State::RUN) {
            // The board is put away for the attack and comes back at the end of this method, when
            // the attack is lowered.
            if (m_IsHoverboard) Hoverboard(false);
            SetTrigger(m_RunAttackTrigger);
        }
        if (m_State == State::IDLE) SetTrigger(m_IdleAttackTrigger);
    }
    if (!m_IsAttacking) return;
    // Under the golden suit no life is lost, so the life bar is not called up.
    if (!m_IsGoldenSuit) {
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
    }
    if (alive && Vector3::Distance(target->GetAttackPosition(), GetAttackPosition()) <= m_AttackRangeBase) {
        float now = engine::Time::GameTime();
        // m_AttackFirerate is the time between shots, not shots per second: with 0.5 and a last
        // shot at 10.0, a frame at 10.25 waits and one at 10.75 fires.
        if (now - m_AttackTime > m_AttackFirerate) {
            if (m_BulletPrefab) {
                engine::GameObject* gun = m_GunGo.Get();
                // Without a gun object the bullet starts from the astronaut's own position.
                Vector3 muzzle = gun ? gun->GetTransform()->Position() : GetTransform()->Position();
                if (Bullet* bullet = engine::Instantiate(m_BulletPrefab, muzzle, engine::Quaternion::Identity()))
                    bullet->Launch(this, target, m_BulletSpeed, m_FirePower);
            }
            if (engine::ParticleSystem* fx = m_GunFX.Get()) fx->Play();
            m_AttackTime = now;
            if (HapticManager* haptic = m_HapticManager.Get()) haptic->PlayLightHaptic();
            if (SoundManager* sound = m_SoundManager.Get()) sound->PlaySFX("LaserShot", 1.0f);
        }
        return;
    }
    // Reached when the target is dead, gone or out of range.
    m_IsAttacking = false;
    if (engine::GameObject* gun = m_GunGo.Get()) gun->SetActive(false);
    if (m_State == State::RUN && m_IsHoverboard) Hoverboard(true);
}

void Player::RegisterAttacker(IAttack* _Attacker) {
    // An attacker is listed once at most, so the single erase in UnregisterAttacker removes it
    // completely.
    bool listed = std::any_of(m_AttackTargets.begin(), m_AttackTargets.end(),
                              [_Attacker](const engine::Ref<IAttack>& _A) { return _A.Get() == _Attacker; });
    if (!listed && _Attacker) {
        m_AttackTargets.emplace_back(_Attacker);
        if (!m_IsGoldenSuit) {
            if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
        }
    }
    if (MainCamera* camera = m_MainCamera.Get()) camera->EnableCombatMode(true);
}

void Player::UnregisterAttacker(IAttack* _Attacker) {
    auto it = std::find_if(m_AttackTargets.begin(), m_AttackTargets.end(),
                           [_Attacker](const engine::Ref<IAttack>& _A) { return _A.Get() == _Attacker; });
    if (it == m_AttackTargets.end()) return;
    m_AttackTargets.erase(it);
    if (m_AttackTargets.empty()) {
        if (MainCamera* camera = m_MainCamera.Get()) camera->EnableCombatMode(false);
    }
}

void Player::TakeDamage(IAttack* _Attacker, float _Damage) {
    (void)_Attacker;
    if (m_IsBlocked) return;
    // A safe zone or the golden suit keeps life as it is, but the hit is still felt through the
    // haptic below.
    if (!IsInSafeZone() && !m_IsGoldenSuit) {
        m_Life -= _Damage;
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
    }
    if (HapticManager* haptic = m_HapticManager.Get()) haptic->PlayLightHaptic();
    // Further hits can land while life is already at or below zero; the state check keeps them
    // from starting the death again.
    if (m_Life <= 0.0f && m_State != State::DIE) ChangeState(State::DIE);
    // Life 30 of 120 fills a quarter of the bar. A maximum of zero or less shows an empty bar
    // instead of dividing by it.
    if (PlayerUI* ui = m_PlayerUI.Get())
        ui->SetLifeFillAmount(m_LifeBase > 0.0f ? engine::Mathf::Clamp01(m_Life / m_LifeBase) : 0.0f);
}
