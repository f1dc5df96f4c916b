#pragma once

#include "engine/RecordAsset.h"

namespace engine {

// A picture, by name (see RecordAsset).
class Sprite final : public RecordAsset {};

}  // namespace engine
