#include "gameplay/missions/GoalCondition.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "gameplay/world/Revivable.h"

void GoalCondition_Revived::CheckBegin() {
    Revivable* revivable = m_Revivable.Get();
    if (!revivable) {
        engine::Debug::LogError("[GoalCondition_Revived] " + GetGameObject()->Name() + " has no element to wait for");
        return;
    }
    if (revivable->IsRevived()) {
        Validate();
        return;
    }
    m_Revived = revivable->onRevived.Subscribe([this](bool _Revive, bool _Immediate) { OnRevived(_Revive, _Immediate); });
}

// Only a revival for good counts: an element that the astronaut's own circle brings to
// life for a moment (and takes back) does not begin the step.
void GoalCondition_Revived::OnRevived(bool _Revive, bool _Immediate) {
    (void)_Immediate;
    Revivable* revivable = m_Revivable.Get();
    if (!_Revive || !revivable || !revivable->IsRevived()) return;
    m_Revived.Unsubscribe();
    Validate();
}

OUTPOST_REGISTER_COMPONENT(GoalCondition_Revived)
