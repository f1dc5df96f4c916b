#pragma once

#include <optional>
#include <utility>

#include "platform/tasks/Task.h"
#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/Overrides.h"

namespace Nuvio::Sdk::ZuzoDir {

// What the cache holds: the stored answer and its segmentation file, each possibly none.
using ZuzoDirCacheContent = std::pair<std::optional<ConfigResponseData>, std::optional<Overrides>>;

class IZuzoDirResponseCache {
public:
    virtual ~IZuzoDirResponseCache() = default;
    // True when the new files are in place.
    virtual platform::Task<bool> Save(ConfigResponseData configResponse, std::optional<Overrides> overrides) = 0;
    virtual platform::Task<ZuzoDirCacheContent> Load() = 0;
};

}  // namespace Nuvio::Sdk::ZuzoDir
