/*
 * Registers SidePathPopulate with the engine as a component type.
 */
#include "framework/CustomPackages/SidePathPopulate.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(SidePathPopulate)
