#pragma once

#include "gameplay/player/Currency.h"

// The diamond item: a plain resource item of its own kind.
class Currency_Diamond : public Currency {};
