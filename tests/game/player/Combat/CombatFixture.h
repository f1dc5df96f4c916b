#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/AstronautFixture.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/Combat/NewEnemy.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "support/game/FrameworkContent.h"

namespace combattest {

// A participant of team 0 that stands still and records the damage it takes.
class StandInTarget : public engine::Behaviour, public IAttack {
public:
    int32_t m_Team = c_PlayerTeam;
    bool m_Dead = false;
    float m_Tolerance = 0.6f;
    std::vector<float> m_Hits;

    int32_t GetAttackTeam() override { return m_Team; }
    engine::Vector3 GetAttackPosition() override { return GetTransform()->Position(); }
    engine::Vector3 GetAttackTarget() override { return GetTransform()->Position() + engine::Vector3::Up() * 0.5f; }
    bool IsDead() override { return m_Dead; }
    void TakeDamage(IAttack*, float _Damage) override { m_Hits.push_back(_Damage); }
    float GetToleranceDistance() override { return m_Tolerance; }
};

// The astronaut scene of the player tests with the game's own content, a combat registry,
// a bonus manager, a walkable square of 60 units, and an astronaut with a body (so that the
// physics reports its contacts), a stack holding money, speed 5, a life of 100 that only fights change, and shots of 20.
class CombatTest : public playertest::AstronautTest {
protected:
    void SetUp() override {
        AstronautTest::SetUp();
        m_Attacks = engine::GameObject::Create("AttackManager")->AddComponent<AttackManager>();
        m_Bonuses = engine::GameObject::Create("BonusManager")->AddComponent<BonusManager>();
        m_Attacks->RegisterAttack(m_Player);  // made after the astronaut
        BuildGround(30.0f);
        engine::GameObject* body = m_Player->GetGameObject();
        auto* rigidbody = body->AddComponent<engine::Rigidbody>();
        rigidbody->SetIsKinematic(true);
        m_Player->m_Rigidbody = rigidbody;
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
        m_Money = engine::Resources::Load<CurrencyData>("Currencies/Money");
        {
            engine::AwakeBatch batch;
            auto* stack = engine::GameObject::Create("Stack", body->GetTransform())->AddComponent<PlayerStack>();
            stack->m_MoneyData = m_Money;
            stack->m_MaxCapacity = 100;
            m_Stack = stack;
        }
        m_Stack->m_CurrentLevel = m_Level;
        m_Stack->LoadStack();
        m_Player->m_Stack = m_Stack;
        m_Player->m_BulletPrefab = Template("Templates/Combat/Bullet");
        m_Player->m_BulletSpeed = 30.0f;
        m_Player->m_AttackFirerate = 0.4f;
        m_Player->m_AttackRangeBase = 6.0f;
        // Life changes by fights only: no drain outside the living area.
        m_Player->m_DecreaseLifeSpeed = 0.0f;
        m_Player->OnUpgrade(m_SpeedUpgrade.get(), 0, 5.0f, true);
        m_Player->OnUpgrade(m_LifeUpgrade.get(), 0, 100.0f, true);
        m_Player->OnUpgrade(m_FireRateUpgrade.get(), 0, 20.0f, true);
    }

    static engine::Template* Template(const std::string& _Path) { return engine::Resources::Load<engine::Template>(_Path); }

    void StartPlaying() {
        m_Fsm->ChangePhase(GamePhase::LOADING);
        m_Fsm->ChangePhase(GamePhase::GAME);
        Frames(1);
    }
    void PlaceAstronaut(engine::Vector3 _Position) { m_Player->GetTransform()->SetPosition(_Position); }

    // The level's zone enemy, with values a test can reason about: zone radius 5, range 3,
    // out range 9, one shot a second after a start delay of 0.5 s, 8 damage, 60 life.
    NewEnemy* ZoneEnemy(engine::Vector3 _Position) {
        NewEnemy* enemy = engine::Instantiate(engine::TemplateRef<NewEnemy>(Template("Templates/Combat/ZoneEnemy")),
                                              _Position, engine::Quaternion::Identity(), m_Level->GetTransform());
        enemy->m_TriggerRadius = 5.0f;
        enemy->m_AttackRange = 3.0f;
        enemy->m_AttackOutRange = 9.0f;
        enemy->m_AttackFirerate = 1.0f;
        enemy->m_StartAttackDelay = 0.5f;
        enemy->m_BulletSpeed = 40.0f;
        enemy->m_BulletDamage = 8;
        enemy->m_LifeBase = 60.0f;
        enemy->m_MoveSpeed = 4.0f;
        return enemy;
    }

    static std::unique_ptr<UpgradeData> Upgrade(const std::string& _Key) {
        auto data = std::make_unique<UpgradeData>();
        data->m_SaveKey = _Key;
        return data;
    }

    gametest::ContentRootScope m_Content{std::string(OUTPOST_CONTENT_DIR)};
    AttackManager* m_Attacks = nullptr;
    BonusManager* m_Bonuses = nullptr;
    PlayerStack* m_Stack = nullptr;
    CurrencyData* m_Money = nullptr;
    std::unique_ptr<UpgradeData> m_SpeedUpgrade = Upgrade("Speed");
    std::unique_ptr<UpgradeData> m_LifeUpgrade = Upgrade("Life");
    std::unique_ptr<UpgradeData> m_FireRateUpgrade = Upgrade("FireRate");
};

}  // namespace combattest
