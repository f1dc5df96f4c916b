/*
 * Registers StoryTellingData as a data-asset type through a macro at file scope.
 */
#include "framework/Data/StoryTellingData.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_DATA_ASSET(StoryTellingData)
