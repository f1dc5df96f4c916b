#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

class Revivable;

// A begin condition of a mission step: the step begins once each of its conditions has
// validated. CheckBegin starts watching (and may validate at once); Validate tells the step.
class GoalCondition : public engine::Behaviour {
public:
    engine::Event<GoalCondition*> onConditionValidated;

    virtual void CheckBegin() = 0;
    virtual void Validate() { onConditionValidated.Invoke(this); }
};

// Validated once its element is revived for good.
class GoalCondition_Revived : public GoalCondition {
public:
    // Designer-set.
    engine::Ref<Revivable> m_Revivable;

    void CheckBegin() override;
    void OnDestroy() override { m_Revived.Unsubscribe(); }
    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_Revivable", m_Revivable); }

private:
    void OnRevived(bool _Revive, bool _Immediate);
    engine::Subscription m_Revived;
};
