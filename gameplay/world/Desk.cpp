/*
 * Registers Desk_Character as a component; the desk's behaviour is in its template.
 */
#include "gameplay/world/Desk.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(Desk_Character)
