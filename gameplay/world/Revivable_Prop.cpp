/*
 * Plays the bridge's dead transformations immediately on waking; the plain prop adds no behaviour.
 */
#include "gameplay/world/Revivable_Prop.h"

#include "engine/TypeRegistration.h"

void Revivable_FishingBridge::Awake() {
    Revivable::Awake();
    Transformation::PlayAll(m_DeadTransfos, true);
}

OUTPOST_REGISTER_COMPONENT(Revivable_Prop)
OUTPOST_REGISTER_COMPONENT(Revivable_FishingBridge)
