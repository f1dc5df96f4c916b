#pragma once

#include "sdk/foundation/Network/INetworkInformation.h"

namespace Nuvio::Sdk::Foundation {

// The device's own report of a network (the platform's reachability).
class DeviceNetworkInformation final : public INetworkInformation {
public:
    bool IsNetworkReachable() const override;
};

}  // namespace Nuvio::Sdk::Foundation
