#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CurrencyData;
class RVBonusData;

// What a mission step gives once done. m_GoalUIPos is where a flying reward starts: the
// mission panel's pulsing container, read at creation.
class GoalReward : public engine::Behaviour {
public:
    engine::Vector3 m_GoalUIPos;

    virtual void GiveReward() = 0;
    void Awake() override;
};

// A bonus, activated through the bonus manager.
class GoalReward_Bonus : public GoalReward {
public:
    engine::Ref<RVBonusData> m_Bonus;

    void GiveReward() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};

// An amount of a resource, flown from the panel into the astronaut's stack.
class GoalReward_Resources : public GoalReward {
public:
    engine::Ref<CurrencyData> m_ResourceReward;
    int32_t m_Amount = 0;

    void GiveReward() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
