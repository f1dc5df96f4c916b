/*
 * Defines four small config types with known defaults, for tests that load and patch
 * configurations. Each has a ConfigId, which patches use to address it, and a DescribeMembers that
 * binds member names to fields. RegisterTestConfigs must run before a service uses them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Serialization/MemberTable.h"

// Config types of the configuration tests, registered by RegisterTestConfigs().
namespace Nuvio::Sdk::Testing {

struct AlphaConfig {
    static constexpr const char* ConfigId = "test-alpha";
    int32_t Value = 1;
    std::string Name = "alpha";
    static void DescribeMembers(Configuration::MemberTable<AlphaConfig>& t) {
        t.Field("Value", &AlphaConfig::Value);
        t.Field("Name", &AlphaConfig::Name);
    }
};

struct BetaConfig {
    static constexpr const char* ConfigId = "test-beta";
    // The only type here that declares this flag; the other three leave it out.
    static constexpr bool CanCreateManually = false;
    bool Enabled = false;
    std::vector<int32_t> Levels;
    static void DescribeMembers(Configuration::MemberTable<BetaConfig>& t) {
        t.Field("Enabled", &BetaConfig::Enabled);
        t.Field("Levels", &BetaConfig::Levels);
    }
};

struct GammaConfig {
    static constexpr const char* ConfigId = "test-gamma";
    double Rate = 0.5;
    static void DescribeMembers(Configuration::MemberTable<GammaConfig>& t) { t.Field("Rate", &GammaConfig::Rate); }
};

// Two members that every patch of the concurrency test writes together.
struct PairConfig {
    static constexpr const char* ConfigId = "test-pair";
    // Both start equal and are written together, so a reader that finds First different from
    // Second has seen a half-applied patch.
    int64_t First = 0;
    int64_t Second = 0;
    static void DescribeMembers(Configuration::MemberTable<PairConfig>& t) {
        t.Field("First", &PairConfig::First);
        t.Field("Second", &PairConfig::Second);
    }
};

// ConfigServiceFixture calls this before each test, so the same types are registered repeatedly in
// one process. A new config type needs its own line here.
inline void RegisterTestConfigs() {
    Configuration::ConfigInfo::Register<AlphaConfig>();
    Configuration::ConfigInfo::Register<BetaConfig>();
    Configuration::ConfigInfo::Register<GammaConfig>();
    Configuration::ConfigInfo::Register<PairConfig>();
}

}  // namespace Nuvio::Sdk::Testing
