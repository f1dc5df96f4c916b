#pragma once

#include "engine/RecordAsset.h"

namespace engine {

// A text font, by name (see RecordAsset).
class Font final : public RecordAsset {};

}  // namespace engine
