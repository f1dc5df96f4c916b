#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::Metrics {

// Plain configuration records of the per-output metric filter; members are named as in
// the configuration, and each lists its members for the configuration reader (defined beside
// the configuration's serialisation, FilterRulesetMembers.cpp).
struct FilteringRule {
    bool Allowed = false;

    static void DescribeMembers(Configuration::MemberTable<FilteringRule>& _table);
};

struct MetricFilteringRule {
    // A rule without a base name is never chosen.
    std::optional<std::string> MetricBaseName;
    Metrics::FilteringRule FilteringRule;

    static void DescribeMembers(Configuration::MemberTable<MetricFilteringRule>& _table);
};

// A new ruleset has no rules and a default rule that blocks, so it blocks every event.
struct FilterRuleset {
    std::vector<MetricFilteringRule> MetricFilteringRules;
    Metrics::FilteringRule DefaultRule;

    static void DescribeMembers(Configuration::MemberTable<FilterRuleset>& _table);
};

}  // namespace Nuvio::Sdk::Metrics
