/*
 * Stores the network state as an atomic int, next to an atomic count of how often Current was
 * asked. IsReachable goes through Current and so is counted too, while Set leaves the count alone.
 */
#include "platform/device/Reachability.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_reachability{static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork)};
std::atomic<int> g_reachabilityQueries{0};
}  // namespace

NetworkReachability Reachability::Current() {
    ++g_reachabilityQueries;
    return static_cast<NetworkReachability>(g_reachability.load());
}

void Reachability::Set(NetworkReachability reachability) { g_reachability = static_cast<int>(reachability); }
int Reachability::QueryCount() { return g_reachabilityQueries.load(); }

void Reachability::Reset() {
    Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    g_reachabilityQueries = 0;
}

}  // namespace platform
