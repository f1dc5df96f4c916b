#pragma once

#include <vector>

#include "sdk/config/Serialization/MemberTable.h"
#include "sdk/config/Serialization/Type.h"

namespace Nuvio::Sdk::Configuration {

// Which patch sources take part in patching the catalogue, and with which priority.
// Config id "sdk-config-patching".
struct PatchingConfig {
    static constexpr const char* ConfigId = "sdk-config-patching";

    // Every discovered source takes part, with its own default priority.
    bool UseAllPatchSources = true;
    // When UseAllPatchSources is false: only these source types take part, and a
    // source's priority is its position here (0 for the first).
    std::vector<Type> IncludedPatchSources;

    static void DescribeMembers(MemberTable<PatchingConfig>& t) {
        t.Field("UseAllPatchSources", &PatchingConfig::UseAllPatchSources);
        t.Field("IncludedPatchSources", &PatchingConfig::IncludedPatchSources);
    }
};

}  // namespace Nuvio::Sdk::Configuration
