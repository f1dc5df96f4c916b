#pragma once

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class GenerateCurrency;

// Pay an extractor until it produces. The text names its resource with an inline icon.
class GoalStep_UnlockExtractor : public GoalStep_NeedResources {
public:
    engine::Ref<GenerateCurrency> m_Extractor;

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
