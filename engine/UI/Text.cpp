#include "engine/UI/Text.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(engine::UI::Text)
