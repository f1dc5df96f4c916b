/*
 * Answers the reachability question by asking the platform afresh on each call, caching nothing.
 */
#include "sdk/foundation/Network/DeviceNetworkInformation.h"

#include "platform/device/Reachability.h"

namespace Nuvio::Sdk::Foundation {

bool DeviceNetworkInformation::IsNetworkReachable() const { return platform::Reachability::IsReachable(); }

}  // namespace Nuvio::Sdk::Foundation
