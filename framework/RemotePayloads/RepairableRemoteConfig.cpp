/*
 * Formats a repair entry as text: name "A", timer 2.5, wood 3 and iron 1 give "[A - 2.5 - (wood -
 * 3,iron - 1)]".
 */
#include "framework/RemotePayloads/RepairableRemoteConfig.h"

#include "platform/culture/Number.h"

std::string RepairableRemoteConfig::RepairableConfig::ToString() const {
    std::string list;
    for (size_t i = 0; i < resources.size(); ++i) {
        if (i > 0) list += ",";
        list += resources[i].type + " - " + std::to_string(resources[i].amount);
    }
    // The invariant culture keeps the decimal separator a point whatever the device's language.
    const std::string timerText = platform::Number::ToString(timer, {}, platform::CultureInfo::InvariantCulture());
    return "[" + name + " - " + timerText + " - (" + list + ")]";
}
