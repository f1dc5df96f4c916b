/*
 * Ties the dialog to one designer-set step through its onStepNotInstantSkipped event; with no step
 * set, nothing is ever subscribed.
 */
#include "gameplay/missions/StoryTellingCondition_QuestBegin.h"

#include "engine/TypeRegistration.h"
#include "gameplay/missions/GoalStep.h"

void StoryTellingCondition_QuestBegin::Fields(engine::FieldVisitor& _Visitor) {
    // The base fields must be visited too, or m_StoryTellingData would be left out.
    StoryTellingCondition::Fields(_Visitor);
    _Visitor.Field("m_GoalStep", m_GoalStep);
}

void StoryTellingCondition_QuestBegin::Awake() {
    StoryTellingCondition::Awake();
    if (GoalStep* step = m_GoalStep.Get())
        m_Listener = step->onStepNotInstantSkipped.Subscribe([this](GoalStep* _Step) { OnStepNotInstantSkipped(_Step); });
}

void StoryTellingCondition_QuestBegin::OnStepNotInstantSkipped(GoalStep* _Step) {
    // A refused launch keeps the listener for a later start.
    if (_Step != m_GoalStep.Get() || !CanLaunchStoryTelling()) return;
    m_Listener.Unsubscribe();
    LaunchStoryTelling();
}

OUTPOST_REGISTER_COMPONENT(StoryTellingCondition_QuestBegin)
