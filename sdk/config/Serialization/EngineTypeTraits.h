#pragma once

// Type traits of the engine types that config members must never read.

#include "engine/AnimationCurve.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

template <>
struct ConfigTypeTraits<engine::AnimationCurve> {
    static constexpr TypeTraits Value = TypeTraits::EngineAnimationCurve;
};

}  // namespace Nuvio::Sdk::Configuration
