#pragma once

#include <memory>

namespace Nuvio::Sdk::Foundation {

// Whether the device currently reports a network.
class INetworkInformation {
public:
    virtual ~INetworkInformation() = default;
    virtual bool IsNetworkReachable() const = 0;

    // The installed implementation; never null (the device's reachability by default).
    static std::shared_ptr<INetworkInformation> Default();
    // Null restores the device implementation.
    static void SetDefault(std::shared_ptr<INetworkInformation> _implementation);
};

}  // namespace Nuvio::Sdk::Foundation
