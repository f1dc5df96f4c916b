/*
 * Registers the wait screen, whose behaviour comes entirely from View.
 */
#include "ui/Views/WaitingView.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(WaitingView)
