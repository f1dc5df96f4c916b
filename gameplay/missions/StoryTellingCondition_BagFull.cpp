/*
 * Watches the stack's currency changes and asks for the dialog at each change that finds the bag
 * at 100 percent or more.
 */
#include "gameplay/missions/StoryTellingCondition_BagFull.h"

#include "engine/TypeRegistration.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"

void StoryTellingCondition_BagFull::Awake() {
    StoryTellingCondition::Awake();
    Player* player = SingletonMB<Player>::Instance();
    m_PlayerStack = player ? player->m_Stack.Get() : nullptr;
    if (!m_PlayerStack) m_PlayerStack = engine::Object::FindObjectOfType<PlayerStack>(true);
    if (PlayerStack* stack = m_PlayerStack.Get())
        m_Listener = stack->onCurrencyChanged.Subscribe([this] { OnCurrencyChanged(); });
}

void StoryTellingCondition_BagFull::OnCurrencyChanged() {
    // Tested before the fullness, so once the dialog is done even a change in a half-empty bag
    // ends the listening.
    if (!CanLaunchStoryTelling()) {
        m_Listener.Unsubscribe();
        return;
    }
    PlayerStack* stack = m_PlayerStack.Get();
    if (stack && stack->GetBagPercent() >= 1.0f) LaunchStoryTelling();
}

OUTPOST_REGISTER_COMPONENT(StoryTellingCondition_BagFull)
