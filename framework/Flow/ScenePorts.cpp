/*
 * Keeps one program-wide list of named ports, each with a callback telling whether it is filled.
 * The callbacks run afresh at each query, so the answer follows the wiring of that moment.
 */
#include "framework/Flow/ScenePorts.h"

#include <cstdint>

#include "engine/ContentLog.h"

namespace {
struct Port {
    std::string name;
    std::function<bool()> isFilled;
};
// Filled during static initialisation, read on the main thread afterwards.
std::vector<Port>& Ports() {
    // Built on first use, so a static initialiser in another source file can declare a port
    // whatever the initialisation order.
    static std::vector<Port> ports;
    return ports;
}
}  // namespace

bool ScenePorts::Declare(std::string _Name, std::function<bool()> _IsFilled) {
    Ports().push_back({std::move(_Name), std::move(_IsFilled)});
    return true;
}

std::vector<std::string> ScenePorts::EmptyPorts() {
    std::vector<std::string> empty;
    // A port declared without a callback counts as empty; calling an empty std::function would
    // throw.
    for (const Port& port : Ports())
        if (!port.isFilled || !port.isFilled()) empty.push_back(port.name);
    return empty;
}

int32_t ScenePorts::ReportEmptyPorts() {
    const std::vector<std::string> empty = EmptyPorts();
    for (const std::string& name : empty)
        engine::ContentLog::Error("The port " + name + " is still empty once the scene \"Game\" has loaded: nothing fills it");
    return static_cast<int32_t>(empty.size());
}
