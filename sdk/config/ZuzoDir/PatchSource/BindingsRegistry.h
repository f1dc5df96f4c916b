#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/Patching/PropertyPath.h"
#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir::PatchSource {

// One ZuzoDir group, or one variable of a group, into one place of a catalogue config.
struct SingleValueConfigBinding {
    // Empty: the general group.
    std::string GroupId;
    // Empty: the whole group as one object.
    std::string VariableName;
    std::string ConfigId;
    // "."-separated member names; empty for the whole config object.
    std::string ConfigPropertyPath;

    // Throws Configuration::ArgumentException on a malformed path.
    Configuration::PropertyPath PropertyPath() const { return Configuration::PropertyPath::Parse(ConfigPropertyPath); }
};

// Every group of one type into one place of a catalogue config, as an array.
struct GroupTypeConfigBinding {
    std::string GroupType;
    std::string ConfigId;
    std::string ConfigPropertyPath;

    Configuration::PropertyPath PropertyPath() const { return Configuration::PropertyPath::Parse(ConfigPropertyPath); }
};

// The bindings file shipped with the application ("Nuvio/ZuzoDir/live-ops-bindings.json"
// under the streaming assets).
struct BindingsRegistry {
    std::vector<SingleValueConfigBinding> SimpleBindings;
    std::vector<GroupTypeConfigBinding> GroupTypeBindings;

    // Member names are matched exactly, then ignoring case; unknown members are ignored,
    // absent and null ones keep their defaults. Throws on text that is not JSON and on a
    // member of the wrong kind.
    static BindingsRegistry Parse(std::string_view text);
    static BindingsRegistry FromJson(const Json& json);
};

}  // namespace Nuvio::Sdk::ZuzoDir::PatchSource
