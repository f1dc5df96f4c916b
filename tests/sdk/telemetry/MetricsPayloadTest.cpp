/*
 * Checks the metrics payload without any network: metrics with data points are put under a scope,
 * scopes under a resource and resources under the root object, whose JSON text is compared whole.
 * The other tests cover copying a metric without its points and turning a clock time into Unix
 * nanoseconds.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Metrics/MetricLabel.h"
#include "sdk/telemetry/Metrics/MetricsData.h"
#include "sdk/telemetry/OtelTime.h"

using namespace Nuvio::Sdk::OpenTelemetry;
using Nuvio::Sdk::Metrics::MetricLabel;

namespace {

MetricDataPoint Point(double value, uint64_t time, Nuvio::Sdk::Metrics::MetricLabels labels = {}) {
    MetricDataPoint point;
    point.Attributes = std::move(labels);
    point.AsDouble = value;
    point.TimeUnixNano = time;
    return point;
}

TEST(MetricsPayload, GaugesAndSumsAreWrittenInTheirOwnShape) {
    auto gauge = std::make_shared<GaugeMetric>("fps", std::string("1/s"));
    gauge->DataPoints().push_back(Point(59.9, 100, {MetricLabel::Make("scene", "Game")}));
    auto sum = std::make_shared<SumMetric>("ads.shown", std::nullopt);
    sum->DataPoints().push_back(Point(1, 200));

    MetricsData data;
    ResourceMetrics resource;
    resource.Resource.Attributes = {MetricLabel::Make("app", "outpost")};
    auto scope = std::make_shared<ScopeMetrics>();
    scope->Metrics = {gauge, sum};
    resource.ScopeMetrics.push_back(scope);
    data.ResourceMetrics.push_back(resource);

    // The text is compared as a string, so member order counts too, as does leaving out a unit
    // that was never given.
    EXPECT_EQ(data.ToJson(),
              R"({"resourceMetrics":[{"resource":{"attributes":[{"key":"app","value":{"stringValue":"outpost"}}]},)"
              R"("scopeMetrics":[{"scope":{},"metrics":[)"
              R"({"name":"fps","unit":"1/s","gauge":{"dataPoints":[{"attributes":[{"key":"scene","value":{"stringValue":"Game"}}],"asDouble":59.9,"timeUnixNano":100}]}},)"
              R"({"name":"ads.shown","sum":{"isMonotonic":true,"aggregationTemporality":1,"dataPoints":[{"attributes":[],"asDouble":1,"timeUnixNano":200}]}})"
              R"(]}]}]})");
    EXPECT_EQ(data.MetricCount(), 2u);
}

TEST(MetricsPayload, AClonedMetricKeepsItsIdentityButNoDataPoints) {
    SumMetric sum("n", std::string("u"), std::string("d"));
    sum.Sum().IsMonotonic = false;
    sum.DataPoints().push_back(Point(1, 1));
    auto clone = sum.CloneWithoutDataPoints();
    ASSERT_NE(dynamic_cast<SumMetric*>(clone.get()), nullptr);
    EXPECT_EQ(clone->Name(), "n");
    EXPECT_EQ(clone->Unit(), "u");
    EXPECT_EQ(clone->Description(), "d");
    EXPECT_TRUE(clone->DataPoints().empty());
    // The flag was set to false on the source, yet the clone has true: name, unit and description
    // are carried over, this setting is not.
    EXPECT_TRUE(static_cast<SumMetric&>(*clone).Sum().IsMonotonic);
    EXPECT_EQ(sum.DataPoints().size(), 1u);
}

TEST(MetricsPayload, TimeIsWholeTicksOfAHundredNanoseconds) {
    using namespace std::chrono;
    // 123456789 ns holds 1234567 whole ticks of 100 ns; the remaining 89 ns are cut, not rounded,
    // which gives 123456700.
    const system_clock::time_point time{duration_cast<system_clock::duration>(seconds(1700000000) + nanoseconds(123456789))};
    EXPECT_EQ(UnixNanos(time), 1700000000123456700ull);
    // A time before 1970 gives 0 instead of wrapping round to a huge unsigned number.
    EXPECT_EQ(UnixNanos(system_clock::time_point{} - seconds(5)), 0u);
}

}  // namespace
