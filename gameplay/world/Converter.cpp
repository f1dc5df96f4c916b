#include "gameplay/world/Converter.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(Converter)
OUTPOST_REGISTER_COMPONENT(CurrencyZone)
