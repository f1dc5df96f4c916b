/*
 * Turns the player's bubble-state event into a single request for the dialog.
 */
#include "gameplay/missions/StoryTellingCondition_LeaveBubble.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"

void StoryTellingCondition_LeaveBubble::Awake() {
    StoryTellingCondition::Awake();
    m_Player = SingletonMB<Player>::Instance();
    if (Player* player = m_Player.Get())
        m_Listener = player->onChangePlayerInBulbbleState.Subscribe(
            [this](bool _IsInBubble) { OnBubbleStateChanged(_IsInBubble); });
}

void StoryTellingCondition_LeaveBubble::OnBubbleStateChanged(bool _IsInBubble) {
    // Entering the bubble, or leaving it while the dialog cannot launch, keeps the listener, so a
    // later exit can still ask.
    if (_IsInBubble || !CanLaunchStoryTelling()) return;
    m_Listener.Unsubscribe();
    LaunchStoryTelling();
}

OUTPOST_REGISTER_COMPONENT(StoryTellingCondition_LeaveBubble)
