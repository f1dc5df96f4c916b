#pragma once

#include <cstdint>

namespace Nuvio::Sdk::Foundation {

// How a request body is compressed on the way out.
enum class HttpCompression : int32_t { None = 0, Gzip = 1 };

}  // namespace Nuvio::Sdk::Foundation
