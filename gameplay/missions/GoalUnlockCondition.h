#pragma once

#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"

// The mission gate of a world element: under linear progression the element may be paid
// only once the mission step it waits for has started. The step calls SetStarted when it
// begins and SetValidated when it is done; an unlock callback registered meanwhile runs
// once when the step starts.
class GoalUnlockCondition : public engine::Behaviour {
public:
    // Designer-set: for a spaceship of several repairs, the repair this gate holds.
    int32_t m_StepIndex = 0;

    // The step has started and is not yet validated.
    bool CanUnlock() const { return m_IsStarted && !m_IsValidated; }
    // Replaces any earlier callback; it runs once when the step starts.
    void RegisterUnlockCallback(std::function<void()> _UnlockCallback) { m_UnlockCallback = std::move(_UnlockCallback); }
    bool HasUnlockCallback() const { return static_cast<bool>(m_UnlockCallback); }

    void SetStarted();
    void SetValidated() { m_IsValidated = true; }

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_StepIndex", m_StepIndex); }

private:
    bool m_IsStarted = false;
    bool m_IsValidated = false;
    std::function<void()> m_UnlockCallback;
};
