#include "gameplay/missions/StoryTellingManager.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(StoryTellingManager)
