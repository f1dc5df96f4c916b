#pragma once

#include "ui/Views/View.h"

// The blocking wait screen the shop shows around a purchase.
class WaitingView : public View<WaitingView> {};
