#pragma once

#include "sdk/foundation/Metrics/FilteringRule.h"
#include "sdk/foundation/Metrics/MetricEvent.h"

namespace Nuvio::Sdk::Metrics {

// Decides per output whether an event is let through. Among the rules whose base name
// matches the metric name (case-insensitive prefix that ends at the end of the name or
// at a "."), the longest base name wins, the first of equal length; without a match the
// ruleset's default rule applies. A null ruleset blocks nothing.
class MetricEventFilter {
public:
    bool Blocks(const FilterRuleset* _ruleset, const MetricEvent& _event) const;
    bool Matches(const MetricFilteringRule& _rule, const MetricEvent& _event) const;

    // The same match on a bare metric name.
    static bool NameMatches(const std::string& _baseName, const std::string& _metricName);
};

}  // namespace Nuvio::Sdk::Metrics
