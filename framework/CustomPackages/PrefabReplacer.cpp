/*
 * Registers PrefabReplacer with the engine as a component type.
 */
#include "framework/CustomPackages/PrefabReplacer.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(CustomPackages::PrefabReplacer)
