#pragma once

namespace platform {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Whether the phone reports a network, as a setting of the stand-in.
class Reachability {
public:
    static NetworkReachability Current();
    static bool IsReachable() { return Current() != NetworkReachability::NotReachable; }
    static void Set(NetworkReachability reachability);
    static int QueryCount();
    static void Reset();  // reachable over a local network, count 0
};

}  // namespace platform
