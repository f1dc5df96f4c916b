/*
 * Asks for the dialog from the player's death event.
 */
#include "gameplay/missions/StoryTellingCondtion_Death.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"

void StoryTellingCondtion_Death::Awake() {
    StoryTellingCondition::Awake();
    m_Player = SingletonMB<Player>::Instance();
    if (Player* player = m_Player.Get())
        m_Listener = player->onPlayerDied.Subscribe([this] {
            // The listener stays, so repeated deaths can queue the same dialog; the manager drops
            // those copies once it is done.
            if (CanLaunchStoryTelling()) LaunchStoryTelling();
        });
}

OUTPOST_REGISTER_COMPONENT(StoryTellingCondtion_Death)
