/*
 * Keeps the process-wide clock behind a mutex; callers share ownership, so a replaced clock lives
 * until they release it.
 */
#include "sdk/foundation/Time/ITime.h"

#include <mutex>

#include "sdk/foundation/Time/SystemTime.h"

namespace Nuvio::Sdk::Foundation {

namespace {
std::mutex g_timeMutex;
std::shared_ptr<ITime>& TimeSlot() {
    // Never freed, so the clock stays usable during static destruction.
    static auto* slot = new std::shared_ptr<ITime>(std::make_shared<SystemTime>());
    return *slot;
}
}  // namespace

std::shared_ptr<ITime> ITime::Default() {
    std::lock_guard lock(g_timeMutex);
    return TimeSlot();
}

void ITime::SetDefault(std::shared_ptr<ITime> _time) {
    std::lock_guard lock(g_timeMutex);
    TimeSlot() = _time ? std::move(_time) : std::make_shared<SystemTime>();
}

}  // namespace Nuvio::Sdk::Foundation
