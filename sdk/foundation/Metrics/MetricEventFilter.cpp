/*
 * Decides whether a ruleset blocks an event by choosing its most specific matching rule. Blocks
 * tests each rule through Matches, which relies on NameMatches for the name comparison.
 */
#include "sdk/foundation/Metrics/MetricEventFilter.h"

#include "platform/text/TextUtil.h"

namespace Nuvio::Sdk::Metrics {

bool MetricEventFilter::NameMatches(const std::string& _baseName, const std::string& _metricName) {
    const size_t matched = platform::MatchPrefixIgnoreCaseInvariant(_metricName, _baseName);
    if (matched == std::string::npos) return false;
    // Base name "net" matches "net" and "net.rx" but not "network", where a 'w' follows the
    // prefix.
    return _metricName.size() == matched || _metricName[matched] == '.';
}

bool MetricEventFilter::Matches(const MetricFilteringRule& _rule, const MetricEvent& _event) const {
    return _rule.MetricBaseName && NameMatches(*_rule.MetricBaseName, _event.Metric().Name());
}

bool MetricEventFilter::Blocks(const FilterRuleset* _ruleset, const MetricEvent& _event) const {
    if (!_ruleset) return false;
    const MetricFilteringRule* chosen = nullptr;
    for (const auto& rule : _ruleset->MetricFilteringRules) {
        if (!Matches(rule, _event)) continue;
        // Matches has required a base name, so both dereferences are valid. For "net.rx.bytes",
        // "net.rx" (6) beats "net" (3).
        if (!chosen || rule.MetricBaseName->size() > chosen->MetricBaseName->size()) chosen = &rule;
    }
    const FilteringRule& applied = chosen ? chosen->FilteringRule : _ruleset->DefaultRule;
    return !applied.Allowed;
}

}  // namespace Nuvio::Sdk::Metrics
