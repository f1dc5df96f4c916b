#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class Converter;

// Repair a converter. The text names the resource of its output zone with an inline icon.
class GoalStep_UnlockTransformator : public GoalStep_NeedResources {
public:
    engine::Ref<Converter> m_Transformator;

    NeedCurrency* GetNeedCurrency() const override;
    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;
    bool IsTargetRevived() const override;

private:
    void End();
    engine::Subscription m_Validated;
};
