/*
 * Feeds the NO_METAL_NO_ENNEMIS tunable to the shared switch, and registers the component for use
 * in scenes.
 */
#include "framework/ABTest/ABTest_NoMetalNoEnemy.h"

#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"

void ABTest_NoMetalNoEnemy::ApplyABTest() { ActivateWhen(DVR::NO_METAL_NO_ENNEMIS(), m_Activate); }

OUTPOST_REGISTER_COMPONENT(ABTest_NoMetalNoEnemy)
