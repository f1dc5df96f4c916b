#pragma once

#include "engine/Ref.h"
#include "gameplay/missions/StoryTellingCondition.h"

class GoalStep;

// A mission step really starts (it was not completed at once): asked once.
class StoryTellingCondition_QuestBegin : public StoryTellingCondition {
public:
    // Designer-set.
    engine::Ref<GoalStep> m_GoalStep;

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnStepNotInstantSkipped(GoalStep* _Step);
};
