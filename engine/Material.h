#pragma once

#include "engine/RecordAsset.h"

namespace engine {

// A surface look, by name (see RecordAsset).
class Material final : public RecordAsset {};

}  // namespace engine
