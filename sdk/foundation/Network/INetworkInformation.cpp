/*
 * Keeps the process-wide network implementation in a mutex-guarded slot, which starts with the
 * device one and is swapped by SetDefault.
 */
#include "sdk/foundation/Network/INetworkInformation.h"

#include <mutex>

#include "sdk/foundation/Network/DeviceNetworkInformation.h"

namespace Nuvio::Sdk::Foundation {

namespace {
std::shared_ptr<INetworkInformation> MakeDevice() { return std::make_shared<DeviceNetworkInformation>(); }

std::mutex g_networkMutex;
std::shared_ptr<INetworkInformation>& NetworkSlot() {
    // Allocated on first use and never deleted, so no destructor runs on it at exit.
    static auto* slot = new std::shared_ptr<INetworkInformation>(MakeDevice());
    return *slot;
}
}  // namespace

std::shared_ptr<INetworkInformation> INetworkInformation::Default() {
    std::lock_guard lock(g_networkMutex);
    // Returns a copy, so the caller's implementation outlives a later SetDefault.
    return NetworkSlot();
}

void INetworkInformation::SetDefault(std::shared_ptr<INetworkInformation> _implementation) {
    std::lock_guard lock(g_networkMutex);
    NetworkSlot() = _implementation ? std::move(_implementation) : MakeDevice();
}

}  // namespace Nuvio::Sdk::Foundation
