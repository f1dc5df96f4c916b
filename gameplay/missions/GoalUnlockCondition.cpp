#include "gameplay/missions/GoalUnlockCondition.h"

#include "engine/TypeRegistration.h"

void GoalUnlockCondition::SetStarted() {
    m_IsStarted = true;
    std::function<void()> callback = std::move(m_UnlockCallback);
    m_UnlockCallback = nullptr;
    if (callback) callback();
}

OUTPOST_REGISTER_COMPONENT(GoalUnlockCondition)
