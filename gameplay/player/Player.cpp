#include "gameplay/player/Player.h"

#include "engine/TypeRegistration.h"

void Player::SetBlocked(bool _Blocked, bool _FromMainCamera) {
    (void)_FromMainCamera;
    m_IsBlocked = _Blocked;
    onPlayerBlocked.Invoke(m_IsBlocked);
}

OUTPOST_REGISTER_COMPONENT(Player)
