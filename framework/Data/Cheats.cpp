/*
 * Registers Cheats with the engine as a component type.
 */
#include "framework/Data/Cheats.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(Cheats)
