#pragma once

#include <cstdint>
#include <string>

namespace Nuvio::Sdk::Foundation {

// An HTTP status as a number; the names are the conventional enumeration names
// ("ServiceUnavailable" for 503), the number itself for an unnamed status.
using HttpStatusCode = int32_t;

std::string HttpStatusName(HttpStatusCode _status);

}  // namespace Nuvio::Sdk::Foundation
