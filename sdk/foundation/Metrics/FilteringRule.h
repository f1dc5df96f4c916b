#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Nuvio::Sdk::Metrics {

// Plain configuration records of the per-output metric filter; members are named as in
// the configuration.
struct FilteringRule {
    bool Allowed = false;
};

struct MetricFilteringRule {
    // A rule without a base name is never chosen.
    std::optional<std::string> MetricBaseName;
    Metrics::FilteringRule FilteringRule;
};

// A new ruleset has no rules and a default rule that blocks, so it blocks every event.
struct FilterRuleset {
    std::vector<MetricFilteringRule> MetricFilteringRules;
    Metrics::FilteringRule DefaultRule;
};

}  // namespace Nuvio::Sdk::Metrics
