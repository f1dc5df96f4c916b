#pragma once

#include <chrono>
#include <cstdint>

#include "sdk/config/Serialization/MemberTable.h"

namespace Nuvio::Sdk::Configuration {

// Retention of the cache of downloaded extern content. Config id "sdk-config-expandable".
struct ExpandableConfig {
    static constexpr const char* ConfigId = "sdk-config-expandable";

    int32_t ExternCacheRetentionDays = 7;
    int32_t ExternCacheRetentionSessions = 30;

    // ExternCacheRetentionDays whole days (not read from JSON).
    std::chrono::hours ExternCacheRetentionDuration() const {
        return std::chrono::hours(int64_t{24} * ExternCacheRetentionDays);
    }

    static void DescribeMembers(MemberTable<ExpandableConfig>& t) {
        t.Field("ExternCacheRetentionDays", &ExpandableConfig::ExternCacheRetentionDays);
        t.Field("ExternCacheRetentionSessions", &ExpandableConfig::ExternCacheRetentionSessions);
    }
};

}  // namespace Nuvio::Sdk::Configuration
