#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/missions/GoalStep.h"

class GenerateCurrency;

// Upgrade an extractor up to a level of its progression. The text names its resource with
// an inline icon ("%i") and the level to reach ("%v").
class GoalStep_UpgradeExtractor : public GoalStep {
public:
    // Designer-set.
    engine::Ref<GenerateCurrency> m_Extractor;
    int32_t m_UpgradeLevel = 1;

    void Begin() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Transform* GetTargetTransform() const override;

private:
    // The extractor's level, read again from its progression (-1 without one).
    int32_t Level() const;
    void OnUpgrade();
    void End();

    engine::Subscription m_Upgrade;
};
