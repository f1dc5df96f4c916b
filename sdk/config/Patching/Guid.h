#pragma once

#include "platform/text/Guid.h"

namespace Nuvio::Sdk::Configuration {

// The identity of one version of a patch. The empty GUID is never recorded as applied.
using Guid = platform::Guid;

}  // namespace Nuvio::Sdk::Configuration
