/*
 * Hands out a step's reward, either by activating a bonus or by giving the player an amount of a
 * resource. Both kinds look up their manager at the moment of giving, and a missing manager or
 * asset costs the reward but still returns normally, so the calling step can end.
 */
#include "gameplay/missions/GoalReward.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "ui/GoalView.h"

void GoalReward::Awake() {
    // The position is copied once, so later moves of the panel are not followed; without a view or
    // container it keeps its initial value.
    if (GoalView* view = SingletonMB<GoalView>::Instance()) {
        if (engine::GameObject* container = view->m_GoalContainer.Get()) m_GoalUIPos = container->GetTransform()->Position();
    }
}

void GoalReward_Bonus::Fields(engine::FieldVisitor& _Visitor) { _Visitor.Field("m_Bonus", m_Bonus); }

void GoalReward_Resources::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_ResourceReward", m_ResourceReward);
    _Visitor.Field("m_Amount", m_Amount);
}

void GoalReward_Bonus::GiveReward() {
    BonusManager* bonuses = SingletonMB<BonusManager>::Instance();
    if (!bonuses || !m_Bonus) {
        engine::Debug::LogWarning("[GoalReward_Bonus] No bonus manager or no bonus: the reward is lost");
        return;
    }
    bonuses->ActivateBonus(m_Bonus.Get());
}

void GoalReward_Resources::GiveReward() {
    Player* player = SingletonMB<Player>::Instance();
    if (!player || !m_ResourceReward) {
        engine::Debug::LogWarning("[GoalReward_Resources] No astronaut or no resource: the reward is lost");
        return;
    }
    // m_GoalUIPos has to be read by Awake before this, as it is passed on as the place the reward
    // comes from.
    player->GiveCurrency(m_ResourceReward.Get(), m_Amount, true, false, m_GoalUIPos);
}

OUTPOST_REGISTER_COMPONENT(GoalReward_Bonus)
OUTPOST_REGISTER_COMPONENT(GoalReward_Resources)
