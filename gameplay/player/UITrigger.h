#pragma once

#include "engine/Behaviour.h"
#include "gameplay/player/ITrigger.h"

// A zone that only records whether the astronaut is inside. It is active while its object
// is active in the hierarchy and is never safe. A zone dropped for inactivity gets no exit,
// so m_IsInTrigger stays set until the next OnExit.
class UITrigger : public engine::Behaviour, public ITrigger {
public:
    bool m_IsInTrigger = false;

    bool IsActive() override;
    void OnEnter() override { m_IsInTrigger = true; }
    void OnStopInside() override {}
    void OnExit() override { m_IsInTrigger = false; }
    bool IsSafeZone() override { return false; }
};
