/*
 * Numbers the runtime platforms explicitly and declares their conversion to text.
 */
#pragma once

#include <cstdint>

namespace Nuvio::Sdk::Foundation {

enum class TargetRuntimePlatform : int32_t { Android = 0, IOs = 1, Unsupported = 2 };

const char* ToString(TargetRuntimePlatform _platform);

}  // namespace Nuvio::Sdk::Foundation
