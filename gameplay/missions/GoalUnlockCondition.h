#pragma once

#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"

class GoalStep;

// The mission gate of a world element: under linear progression the element may be paid
// only once the mission step it waits for has started. With its step set (m_Goal), the gate
// is open exactly while that step runs (from its begin until its validation starts) and an
// unlock callback registered meanwhile runs once when the step starts. Without a step, the
// element's owner drives it with SetStarted and SetValidated.
class GoalUnlockCondition : public engine::Behaviour {
public:
    // Designer-set: for a spaceship of several repairs, the repair this gate holds.
    int32_t m_StepIndex = 0;
    engine::Ref<GoalStep> m_Goal;

    bool CanUnlock() const;
    // Replaces any earlier callback; it runs once when the step starts.
    void RegisterUnlockCallback(std::function<void()> _UnlockCallback) { m_UnlockCallback = std::move(_UnlockCallback); }
    bool HasUnlockCallback() const { return static_cast<bool>(m_UnlockCallback); }

    void SetStarted();
    void SetValidated() { m_IsValidated = true; }
    // Links the gate to its step (the designer's m_Goal is linked at creation).
    void SetGoal(GoalStep* _Goal);

    void Awake() override;
    void OnDestroy() override { m_GoalStarted.Unsubscribe(); }
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    bool m_IsStarted = false;
    bool m_IsValidated = false;
    std::function<void()> m_UnlockCallback;
    engine::Subscription m_GoalStarted;
};
