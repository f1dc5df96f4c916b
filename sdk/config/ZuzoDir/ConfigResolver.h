#pragma once

#include "sdk/config/ZuzoDir/ConfigGroup.h"
#include "sdk/config/ZuzoDir/SegmentConfigs.h"
#include "sdk/config/ZuzoDir/UserSegmentation.h"

namespace Nuvio::Sdk::ZuzoDir {

// Resolves the groups that apply to a player from the segmentation overrides. No state.
class ConfigResolver {
public:
    // The resolved groups, followed by the initial groups whose id no resolved group
    // has, in their order. A resolved group replaces an initial group as a whole.
    ConfigGroupList ComputeConfig(const UserSegmentation& userSegmentation,
                                  const SegmentConfigs& responseSegmentationData,
                                  const ConfigGroupList& initialGroups) const;

    // Test segments before regular ones, within each variants before defaults, the
    // segments from last to first; the first value of a name wins. Groups come out in
    // the order they were first touched.
    ConfigGroupList ComputeConfigGroups(const SegmentConfigs& segmentConfigs,
                                        const UserSegmentation& userSegmentation) const;
};

}  // namespace Nuvio::Sdk::ZuzoDir
