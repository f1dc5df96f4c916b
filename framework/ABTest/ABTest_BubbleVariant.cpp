/*
 * Feeds the NEW_TUTO_V31 tunable to the shared switch, and registers the component for scenes.
 */
#include "framework/ABTest/ABTest_BubbleVariant.h"

#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"

void ABTest_BubbleVariant::ApplyABTest() { ActivateWhen(DVR::NEW_TUTO_V31(), m_Activate); }

OUTPOST_REGISTER_COMPONENT(ABTest_BubbleVariant)
