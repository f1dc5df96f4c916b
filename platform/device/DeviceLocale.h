#pragma once

#include <string>

namespace platform {

// The device-locale query: the two-letter language code of the phone ("en", "fr", ...).
class DeviceLocale {
public:
    static std::string TwoLetterCode();
    static void Set(std::string twoLetterCode);
    static int QueryCount();
    static void Reset();  // "en", count 0
};

}  // namespace platform
