/*
 * Counts the zone as active only while its object is neither destroyed nor inactive.
 */
#include "gameplay/player/UITrigger.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(UITrigger)

bool UITrigger::IsActive() {
    engine::GameObject* go = GetGameObject();
    return go && !go->IsDestroyed() && go->ActiveInHierarchy();
}
