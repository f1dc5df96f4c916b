#pragma once

// The display settings live with the rendering records.
#include "engine/rendering/Screen.h"
