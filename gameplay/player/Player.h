#pragma once

#include "engine/Event.h"
#include "framework/Singleton/SingletonMB.h"

// The astronaut. Holds whether it is blocked (no movement, no actions) and tells the world
// when that changes.
class Player : public SingletonMB<Player> {
public:
    // Raised by SetBlocked with the new value.
    engine::Event<bool> onPlayerBlocked;

    // Blocks or releases the astronaut. `_FromMainCamera` marks the camera's own moves,
    // which also make the HUD's controls follow the blocked state.
    void SetBlocked(bool _Blocked, bool _FromMainCamera);
    bool IsBlocked() const { return m_IsBlocked; }

private:
    bool m_IsBlocked = false;
};
