#pragma once

#include <memory>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::ZuzoDir {

// ZuzoDir logs under the service's class: one logger for the service, its client, its
// cache and its application provider.
inline constexpr const char* c_ZuzoDirLogCategory = "Nuvio.Sdk.ZuzoDir.ZuzoDirService";

inline std::shared_ptr<Logging::ILogger> CreateZuzoDirLogger() {
    return Logging::LoggerFactory::Create(c_ZuzoDirLogCategory);
}

}  // namespace Nuvio::Sdk::ZuzoDir
