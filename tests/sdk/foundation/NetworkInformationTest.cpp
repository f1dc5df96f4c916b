/*
 * Checks that the default network information follows the simulated device reachability, and that
 * an installed replacement hides the device until null is set again.
 */
#include <gtest/gtest.h>

#include "platform/device/Reachability.h"
#include "sdk/foundation/Network/INetworkInformation.h"
#include "sdk/foundation/Network/StaticNetworkInformation.h"

using namespace Nuvio::Sdk::Foundation;

TEST(INetworkInformation, DefaultFollowsTheDeviceAndCanBeReplaced) {
    // Null selects the device-backed default, giving the test a known start.
    INetworkInformation::SetDefault(nullptr);
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    EXPECT_FALSE(INetworkInformation::Default()->IsNetworkReachable());
    platform::Reachability::Set(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(INetworkInformation::Default()->IsNetworkReachable());

    auto fixed = std::make_shared<StaticNetworkInformation>(false);
    // The device is still reachable here, so false can only come from the replacement.
    INetworkInformation::SetDefault(fixed);
    EXPECT_FALSE(INetworkInformation::Default()->IsNetworkReachable());
    INetworkInformation::SetDefault(nullptr);
    // After Reset the device counts as reachable again.
    platform::Reachability::Reset();
    EXPECT_TRUE(INetworkInformation::Default()->IsNetworkReachable());
}
