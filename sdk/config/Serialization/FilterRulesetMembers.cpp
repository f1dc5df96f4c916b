/*
 * Ties the members of three filter types to their JSON names, one table per type, for the
 * serializer to read and write by.
 */
#include "sdk/config/Serialization/JsonSerializer.h"
#include "sdk/foundation/Metrics/FilteringRule.h"

namespace Nuvio::Sdk::Metrics {

void FilteringRule::DescribeMembers(Configuration::MemberTable<FilteringRule>& _table) {
    // The quoted name is the JSON key, so changing it alters the format even when the C++ member
    // stays the same.
    _table.Field("Allowed", &FilteringRule::Allowed);
}

void MetricFilteringRule::DescribeMembers(Configuration::MemberTable<MetricFilteringRule>& _table) {
    _table.Field("MetricBaseName", &MetricFilteringRule::MetricBaseName);
    _table.Field("FilteringRule", &MetricFilteringRule::FilteringRule);
}

void FilterRuleset::DescribeMembers(Configuration::MemberTable<FilterRuleset>& _table) {
    _table.Field("MetricFilteringRules", &FilterRuleset::MetricFilteringRules);
    _table.Field("DefaultRule", &FilterRuleset::DefaultRule);
}

}  // namespace Nuvio::Sdk::Metrics
