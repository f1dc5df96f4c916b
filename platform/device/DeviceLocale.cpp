/*
 * Holds one language code and counts how often it is read. The code sits behind a mutex because it
 * is a string, while the counter is atomic and stays outside that lock.
 */
#include "platform/device/DeviceLocale.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {
std::mutex g_localeMutex;
std::string g_locale = "en";
std::atomic<int> g_localeQueries{0};
}  // namespace

std::string DeviceLocale::TwoLetterCode() {
    ++g_localeQueries;
    std::lock_guard lock(g_localeMutex);
    return g_locale;
}

void DeviceLocale::Set(std::string twoLetterCode) {
    std::lock_guard lock(g_localeMutex);
    g_locale = std::move(twoLetterCode);
}

int DeviceLocale::QueryCount() { return g_localeQueries.load(); }

void DeviceLocale::Reset() {
    Set("en");
    g_localeQueries = 0;
}

}  // namespace platform
