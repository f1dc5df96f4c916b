#pragma once

#include "engine/RecordAsset.h"

namespace engine {

// A sound, by name (see RecordAsset).
class AudioClip final : public RecordAsset {};

}  // namespace engine
