#include "framework/RemotePayloads/RepairableRemoteConfig.h"

#include "framework/Serialization/JsonFields.h"

std::string RepairableRemoteConfig::RepairableConfig::ToString() const {
    std::string list;
    for (size_t i = 0; i < resources.size(); ++i) {
        if (i > 0) list += ",";
        list += resources[i].type + " - " + std::to_string(resources[i].amount);
    }
    return "[" + name + " - " + Serialization::FloatText(timer) + " - (" + list + ")]";
}
