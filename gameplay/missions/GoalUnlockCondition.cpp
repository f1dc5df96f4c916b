/*
 * Opens or closes a gate by following a mission step or flags set by the owner, and runs one
 * waiting callback at the start.
 */
#include "gameplay/missions/GoalUnlockCondition.h"

#include "engine/TypeRegistration.h"
#include "gameplay/missions/GoalStep.h"

void GoalUnlockCondition::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_StepIndex", m_StepIndex);
    _Visitor.Field("m_Goal", m_Goal);
}

void GoalUnlockCondition::Awake() {
    if (GoalStep* goal = m_Goal.Get()) SetGoal(goal);
}

void GoalUnlockCondition::SetGoal(GoalStep* _Goal) {
    // Relinking drops the former step first, so its start can't open this gate.
    m_GoalStarted.Unsubscribe();
    m_Goal = _Goal;
    if (_Goal) m_GoalStarted = _Goal->onStepStarted.Subscribe([this](GoalStep*) { SetStarted(); });
}

bool GoalUnlockCondition::CanUnlock() const {
    // A linked step decides alone; the flags are then ignored.
    if (const GoalStep* goal = m_Goal.Get()) return goal->IsStarted();
    return m_IsStarted && !m_IsValidated;
}

void GoalUnlockCondition::SetStarted() {
    m_IsStarted = true;
    // Taken out before the call, so the callback may register another.
    std::function<void()> callback = std::move(m_UnlockCallback);
    m_UnlockCallback = nullptr;
    if (callback) callback();
}

OUTPOST_REGISTER_COMPONENT(GoalUnlockCondition)
