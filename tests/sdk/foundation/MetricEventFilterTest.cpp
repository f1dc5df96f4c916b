/*
 * Checks how a filter decides from a ruleset whether a metric event is blocked. Among the rules
 * whose base name matches, the longest one decides, and the default rule decides when none
 * matches; Blocks then returns the inverse of the chosen rule's Allowed flag. A base name matches
 * when it equals the metric name or is followed in it by a dot.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Metrics/MetricEventFilter.h"

using namespace Nuvio::Sdk::Metrics;

namespace {

MetricFilteringRule Rule(std::optional<std::string> base, bool allowed) {
    MetricFilteringRule rule;
    rule.MetricBaseName = std::move(base);
    rule.FilteringRule.Allowed = allowed;
    return rule;
}

MetricEvent Event(const std::string& name) { return MetricEvent(Metric(name, "s"), 1.0, {}); }

}  // namespace

TEST(MetricEventFilter, NullRulesetBlocksNothingAndANewOneBlocksEverything) {
    MetricEventFilter filter;
    EXPECT_FALSE(filter.Blocks(nullptr, Event("sdk.http.response_time")));
    // A new ruleset holds no rules, so its default rule decides, and that rule starts out as not
    // allowed.
    FilterRuleset fresh;
    EXPECT_TRUE(filter.Blocks(&fresh, Event("sdk.http.response_time")));
    EXPECT_TRUE(filter.Blocks(&fresh, Event("anything")));
}

TEST(MetricEventFilter, LongestMatchingBaseNameWinsIgnoringCaseAtDotBoundaries) {
    FilterRuleset ruleset;
    // The hex escapes are the UTF-8 bytes of é. The letter after each escape is not a hex digit,
    // which is what ends the escape; a letter from a to f there would be read as part of it.
    ruleset.MetricFilteringRules = {Rule("sdk", true), Rule("sdk.http", false), Rule("m\xC3\xA9t\xC3\xA9o", true)};
    MetricEventFilter filter;
    struct Case {
        const char* metric;
        bool blocked;
    } cases[] = {
        {"sdk.http.response_time", true},
        {"sdk.file_cache.total_file_size", false},
        {"sdk.httpx", false},  // matches only "sdk"
        {"SDK.HTTP", true},
        {"sdk.http", true},
        {"sdk", false},
        {"sdkx.http", true},  // no rule matches: the default rule blocks
        {"sd", true},
        {"M\xC3\x89T\xC3\x89O.vent", false},  // MÉTÉO.vent matches météo: case rules beyond ASCII
        {"M\xC3\x89T\xC3\x89O", false},
        {"M\xC3\x89T\xC3\x89Ox", true},
    };
    for (const auto& c : cases) EXPECT_EQ(filter.Blocks(&ruleset, Event(c.metric)), c.blocked) << c.metric;
}

TEST(MetricEventFilter, OrderOfRulesDoesNotChangeTheLongestMatch) {
    FilterRuleset ruleset;
    ruleset.MetricFilteringRules = {Rule("sdk.http", false), Rule("sdk", true)};
    MetricEventFilter filter;
    // Both rules match this name, and the blocking one wins with 8 characters against 3.
    EXPECT_TRUE(filter.Blocks(&ruleset, Event("sdk.http.request_size")));
    EXPECT_FALSE(filter.Blocks(&ruleset, Event("sdk.other")));
}

TEST(MetricEventFilter, FirstOfEqualLengthWinsAndNullBaseNamesAreIgnored) {
    FilterRuleset ruleset;
    // "SDK" and "sdk" both match sdk.a with length 3, so the earlier, allowing rule decides. Were
    // the later one to win, the event would be blocked.
    ruleset.MetricFilteringRules = {Rule(std::nullopt, true), Rule("SDK", true), Rule("sdk", false)};
    MetricEventFilter filter;
    EXPECT_FALSE(filter.Blocks(&ruleset, Event("sdk.a")));

    FilterRuleset allowByDefault;
    allowByDefault.DefaultRule.Allowed = true;
    // The nameless rule forbids while the default allows, so a false result shows that the rule
    // was skipped.
    allowByDefault.MetricFilteringRules = {Rule(std::nullopt, false)};
    EXPECT_FALSE(filter.Blocks(&allowByDefault, Event("sdk.a")));
    EXPECT_FALSE(filter.Matches(Rule(std::nullopt, false), Event("sdk.a")));
}
