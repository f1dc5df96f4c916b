/*
 * Keeps one process-wide record of device facts that callers can read, override and reset, with
 * each access under a single mutex. Getters return copies, so results stay valid after later
 * changes.
 */
#include "platform/device/DeviceInfo.h"

#include <optional>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    int32_t apiLevel = 33;
    // Empty means the text is built from the API level on each read.
    std::optional<std::string> operatingSystem;
    std::string model = "Outpost Phone";
};

State& TheState() {
    // Created once on first use and never deleted, so it still works during static destruction.
    static State* state = new State();
    return *state;
}

std::string AndroidRelease(int32_t api) {
    if (api >= 29) return std::to_string(api - 19);
    if (api == 28) return "9";
    if (api >= 26) return "8." + std::to_string(api - 26);
    if (api >= 24) return "7." + std::to_string(api - 24);
    return "6.0";
}

}  // namespace

int32_t DeviceInfo::ApiLevel() {
    std::lock_guard lock(TheState().mutex);
    return TheState().apiLevel;
}

void DeviceInfo::SetApiLevel(int32_t level) {
    std::lock_guard lock(TheState().mutex);
    TheState().apiLevel = level;
}

std::string DeviceInfo::OperatingSystem() {
    std::lock_guard lock(TheState().mutex);
    auto& s = TheState();
    // An override hides later API level changes until Reset clears it.
    if (s.operatingSystem) return *s.operatingSystem;
    return "Android OS " + AndroidRelease(s.apiLevel) + " / API-" + std::to_string(s.apiLevel) + " (TQ3A.230805.001/10316531)";
}

void DeviceInfo::SetOperatingSystem(std::string text) {
    std::lock_guard lock(TheState().mutex);
    TheState().operatingSystem = std::move(text);
}

std::string DeviceInfo::Model() {
    std::lock_guard lock(TheState().mutex);
    return TheState().model;
}

void DeviceInfo::SetModel(std::string model) {
    std::lock_guard lock(TheState().mutex);
    TheState().model = std::move(model);
}

void DeviceInfo::Reset() {
    std::lock_guard lock(TheState().mutex);
    auto& s = TheState();
    // These repeat the initial values in State, so change both together.
    s.apiLevel = 33;
    s.operatingSystem.reset();
    s.model = "Outpost Phone";
}

}  // namespace platform
