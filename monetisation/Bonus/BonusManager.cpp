#include "monetisation/Bonus/BonusManager.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(BonusManager)
