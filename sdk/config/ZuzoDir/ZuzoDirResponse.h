#pragma once

#include <memory>

#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/ConfigSource.h"
#include "sdk/config/ZuzoDir/SegmentConfigs.h"

namespace Nuvio::Sdk::ZuzoDir {

// What the cached client hands to the service: the answer to put in place, its converted
// segmentation overrides (none without a segmentation file), where it came from, and
// whether it gives the configuration already in place.
struct ZuzoDirResponse {
    ConfigResponseData ZuzoDirData;
    std::shared_ptr<const SegmentConfigs> SegmentationData;
    ConfigSource Source = ConfigSource::None;
    bool WillProduceSameConfigAsPrevious = false;

    bool RequireClientSideSegmentation() const { return SegmentationData != nullptr; }
};

}  // namespace Nuvio::Sdk::ZuzoDir
