#pragma once

#include <atomic>

#include "sdk/foundation/Network/INetworkInformation.h"

namespace Nuvio::Sdk::Foundation {

// Answers a fixed, settable reachability (tests, and machines without a device service).
class StaticNetworkInformation final : public INetworkInformation {
public:
    explicit StaticNetworkInformation(bool _reachable = true) : m_Reachable(_reachable) {}
    bool IsNetworkReachable() const override { return m_Reachable.load(); }
    void SetReachable(bool _reachable) { m_Reachable.store(_reachable); }

private:
    std::atomic<bool> m_Reachable;
};

}  // namespace Nuvio::Sdk::Foundation
