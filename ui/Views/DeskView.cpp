#include "ui/Views/DeskView.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(DeskView)
