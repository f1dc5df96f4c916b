#pragma once

#include <cstdint>

namespace Nuvio::Sdk::ZuzoDir {

// Where the current configuration came from.
enum class ConfigSource : int32_t { None = 0, Embedded = 1, LocalCache = 2, Remote = 3 };

const char* ToString(ConfigSource source);

}  // namespace Nuvio::Sdk::ZuzoDir
