#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

// What the phone says about itself, as settings of the stand-in (defaults: a current
// Android phone).
class DeviceInfo {
public:
    static int32_t ApiLevel();
    // Also updates the operating-system text unless one was set explicitly.
    static void SetApiLevel(int32_t level);
    // The engine's operating-system description, e.g. "Android OS 13 / API-33 (TQ3A.230805.001/10316531)".
    static std::string OperatingSystem();
    static void SetOperatingSystem(std::string text);
    static std::string Model();
    static void SetModel(std::string model);
    static void Reset();
};

}  // namespace platform
